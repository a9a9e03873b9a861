// The folder the store targets write their database files in: shared memory (tmpfs) where the
// system has it, so SQLite's syncs cost nothing and the search goes deep instead of waiting on a
// disk; the system's temp folder otherwise. One folder per fuzzing process.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path FuzzScratchDir(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  const std::filesystem::path dir = base / ("jigswap-fuzz-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  return dir;
}
