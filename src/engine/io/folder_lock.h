// FolderLock: one game per data folder at a time. The first game takes an advisory lock on a file
// in the folder (flock, released by the system however the process ends, a crash or a kill
// included); a second game started on the same folder finds it taken and runs read-only instead of
// racing the first over the same stores. A folder where the lock file cannot be made at all (one
// the game may not write) gives no lock and no refusal: the stores then find out what they may do.
//   FolderLock lock = FolderLock::Take(dataDir);  if (lock.HeldElsewhere()) ...
#pragma once
#include <filesystem>

namespace jig {

class FolderLock {
 public:
  static constexpr const char* kFileName = ".jigswap.lock";

  static FolderLock Take(const std::filesystem::path& folder);
  // A lock the system says another game holds (see Device::DataFolderInUseElsewhere).
  static FolderLock HeldByAnother() {
    FolderLock lock;
    lock.elsewhere = true;
    return lock;
  }
  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool Held() const { return fd >= 0; }
  // Another process holds the folder.
  bool HeldElsewhere() const { return elsewhere; }

 private:
  int fd = -1;
  bool elsewhere = false;
};

}  // namespace jig
