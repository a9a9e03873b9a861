/*
 * Creates a randomly named directory and deletes it again; after a hundred failed tries it settles
 * for the temp folder itself, which the destructor must never delete.
 */
#include "support/temp_dir.h"

#include <random>
#include <system_error>

namespace jig::test {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate =
        std::filesystem::temp_directory_path() / ("jigswap-test-" + std::to_string(rd()) + std::to_string(attempt));
    std::error_code ec;
    // False when the name is taken, so an existing directory is not adopted.
    if (std::filesystem::create_directory(candidate, ec)) {
      path = candidate;
      return;
    }
  }
  path = std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (path != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path, ec);
}

}  // namespace jig::test
