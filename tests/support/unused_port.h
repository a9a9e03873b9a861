// A loopback port nothing listens on, for tests of refused connections: bound once to learn a free
// number, then released.
#pragma once

namespace jig::test {

int UnusedLoopbackPort();

}  // namespace jig::test
