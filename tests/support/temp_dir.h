// TempDir: a fresh directory under the system temp folder, removed with everything in it
// when the object goes out of scope. Tests keep their stores, journals and files there.
#pragma once
#include <filesystem>
#include <string>

namespace jig::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::string File(const std::string& name) const { return (path / name).string(); }

 private:
  std::filesystem::path path;
};

}  // namespace jig::test
