// RunWherePermissionsBind: runs a check where file permission bits stop it. Root reads and writes
// through them, so as root the check runs in a forked child that has dropped to the user "nobody";
// otherwise it runs in this process. Files the check must reach need modes that let "nobody" in.
//   EXPECT_EQ(RunWherePermissionsBind([&] { return KeyValueStore::Open(path).Ok() ? 0 : 1; }), 1);
#pragma once
#include <functional>

namespace jig::test {

// The check's result (0..255 when run in a child); 255 when the child could not drop its rights.
int RunWherePermissionsBind(const std::function<int()>& check);

}  // namespace jig::test
