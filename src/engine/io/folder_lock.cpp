/*
 * Take opens or creates the lock file and asks for an exclusive flock without waiting. The open
 * descriptor is the lock, so whichever object owns fd owns the folder.
 */
#include "engine/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace jig {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
  FolderLock lock;
  const std::string path = (folder / kFileName).string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return lock;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Other errors leave both Held and HeldElsewhere false.
    lock.elsewhere = errno == EWOULDBLOCK;
    close(fd);
    return lock;
  }
  lock.fd = fd;
  return lock;
}

// The source is left with -1, so its destructor cannot close the lock just handed over.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)), elsewhere(std::exchange(other.elsewhere, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) close(fd);
    fd = std::exchange(other.fd, -1);
    elsewhere = std::exchange(other.elsewhere, false);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd >= 0) close(fd);  // closing releases the lock
}

}  // namespace jig
