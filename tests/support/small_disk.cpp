#include "support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace jig::test {

SmallDisk::SmallDisk(std::filesystem::path where, size_t bytes) : folder(std::move(where)) {
  // Threads started after this see the mount too (they share the namespace of the thread that makes them).
  if (unshare(CLONE_NEWNS) != 0) {
    why = std::string("no mount namespace: ") + std::strerror(errno);
    return;
  }
  // Private, so nothing mounted here reaches the machine's own namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("cannot make mounts private: ") + std::strerror(errno);
    return;
  }
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why = std::string("cannot mount tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted = true;
}

SmallDisk::~SmallDisk() {
  if (mounted) umount2(folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const std::string path = (folder / "filler").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  std::vector<char> chunk(64 * 1024, 'x');
  for (size_t size = chunk.size(); size > 0; size /= 2) {
    while (write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  close(fd);
}

void SmallDisk::Free() {
  std::error_code ec;
  std::filesystem::remove(folder / "filler", ec);
}

}  // namespace jig::test
