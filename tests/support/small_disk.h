// SmallDisk: a real little file system (tmpfs of a given size) mounted over a folder for this
// process only (a mount namespace of its own), so a test can fill it up, see writes fail with
// ENOSPC as on a full phone, and free it again. Needs root or user namespaces; Mounted() says.
//   test::SmallDisk disk(dir.Path(), 4 << 20);  if (!disk.Mounted()) GTEST_SKIP();  disk.Fill(); disk.Free();
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace jig::test {

class SmallDisk {
 public:
  SmallDisk(std::filesystem::path folder, size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted; }
  const std::string& Why() const { return why; }
  // Writes a filler file until the disk has no byte left.
  void Fill();
  // Removes the filler.
  void Free();

 private:
  std::filesystem::path folder;
  bool mounted = false;
  std::string why;
};

}  // namespace jig::test
