// WebDevice: the browser as the game's system. The player's data, settings and thumbnails live under
// /persist, an IndexedDB-backed folder the page mounts and loads before the game starts (web/jigswap.js);
// the game's files are packed at /assets. The language is navigator.language, reachability is
// navigator.onLine (a `lang` in the page address's query overrides the language), and a message box
// is a line over the page.
#pragma once
#include "engine/platform/device.h"

namespace jig {

class WebDevice final : public Device {
 public:
  static constexpr const char* kPersistentRoot = "/persist";
  static constexpr const char* kAssetsFolder = "/assets";

  std::filesystem::path DataFolder() const override;
  std::filesystem::path ConfigFolder() const override;
  std::filesystem::path CacheFolder() const override;
  // The browser lets a page see only the pictures the player hands it: the photos picked or dropped
  // on the page are kept here (web/jigswap.js), so the photo library lists them again.
  std::filesystem::path PicturesFolder() const override;
  Language SystemLanguage() const override;
  NetworkReachability DetectReachability() const override;
  std::filesystem::path ProgramFolder() const override { return "/"; }
  std::vector<AssetsCandidate> AssetsFolderCandidates() const override;
  void ShowErrorMessage(const std::string& title, const std::string& message) override;
  // Another tab of the same page holds the data: this one reads it and writes nothing.
  bool DataFolderInUseElsewhere() const override;
};

}  // namespace jig
