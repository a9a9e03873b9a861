// Assets: the game's resource folders under one root directory (assets/ by default).
// ListFolder gives a folder's pictures in natural order of their file names (0, 1, 2, ..., 10),
// LoadTexture loads a picture by its path without extension ("Frames/3") and caches it, LoadText
// reads a text resource by its exact file name. Paths are relative to the root: absolute paths and
// ".." are refused with an error line, so no caller can read outside the resource folders.
// The picture cache has a memory budget: past it, the least recently loaded pictures that nothing
// else holds any more (not on screen, not in a sprite) are let go, so memory stays flat however
// many levels are played.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace jig {

// Natural order of names: runs of digits compare as numbers ("a2" < "a10"), the rest by character.
bool NaturalLess(std::string_view a, std::string_view b);

class Assets {
 public:
  Assets();  // the root the build was configured with (JIGSWAP_ASSETS_DIR)
  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root; }

  // The folder's pictures (.png, .jpg, .jpeg) as root-relative paths with extension,
  // e.g. "Frames/10.png"; empty for a missing folder.
  std::vector<std::string> ListFolder(std::string_view folder) const;
  // Every picture of ListFolder, loaded, one per listed file: a picture that fails to load (logged)
  // is a Placeholder at its own index, so a damaged file never shifts the pictures after it.
  std::vector<TexturePtr> LoadAll(std::string_view folder);
  // LoadTexture, or a new Placeholder named after the path when the picture cannot be loaded.
  TexturePtr LoadTextureOrPlaceholder(std::string_view path);
  // A picture that says "this one is missing" at a glance: a magenta and grey checkerboard.
  static TexturePtr Placeholder(std::string name);
  static constexpr std::string_view kPlaceholderSuffix = " (unreadable)";

  // "Frames/3" tries Frames/3.png, .jpg, .jpeg (then upper-case); the name is "Frames/3". A path with its
  // extension is accepted too. Cached by name: a second call returns the same texture.
  TexturePtr LoadTexture(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path) const;
  // A file at exactly this path, or a picture at this path without extension.
  bool Exists(std::string_view path) const;

  void ClearCache() { cache.clear(); }

  static constexpr size_t kDefaultCacheBudgetBytes = size_t{64} << 20;
  // Pixel bytes the cache may keep of pictures nobody else holds; 0 keeps none of them.
  void SetCacheBudget(size_t bytes);
  size_t CacheBudget() const { return cacheBudget; }
  // Pixel bytes of every cached picture, held elsewhere or not.
  size_t CachedBytes() const;
  size_t CachedCount() const { return cache.size(); }

  // The most the game shows a picture at: bigger JPEGs are decoded scaled down to about this size
  // (see DecodeImage). 0 x 0, the default, keeps every picture at its own size.
  void SetWantedPictureSize(Vec2i size) { wantedPictureSize = size; }

  // How many picture loads failed (missing or undecodable file) since the last call.
  int TakeFailedLoads() { return std::exchange(failedLoads, 0); }

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  std::optional<std::filesystem::path> FindPicture(std::string_view path, std::string& name) const;

  std::filesystem::path root;
  struct Cached {
    TexturePtr texture;
    uint64_t lastUse = 0;
  };
  // Lets go of the least recently used pictures nobody else holds until the rest fit the budget.
  void TrimCache(const Texture* justLoaded);

  std::map<std::string, Cached, std::less<>> cache;
  uint64_t useClock = 0;
  size_t cacheBudget = kDefaultCacheBudgetBytes;
  int failedLoads = 0;
  Vec2i wantedPictureSize{};
};

}  // namespace jig
