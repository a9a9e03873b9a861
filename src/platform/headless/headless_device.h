// HeadlessDevice: a Device whose answers are given, not asked of a system: for tests and for any
// run that must not depend on the machine's folders, locale or network. Message boxes are logged.
#pragma once
#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace jig {

struct HeadlessDeviceFacts {
  std::filesystem::path dataFolder = ".jigswap";
  std::filesystem::path configFolder = ".jigswap/config";
  std::filesystem::path cacheFolder = ".jigswap/cache";
  std::filesystem::path picturesFolder;
  Language language = Language::English;
  NetworkReachability reachability = NetworkReachability::NotReachable;
  std::filesystem::path programFolder;
  std::vector<AssetsCandidate> assetsFolders;
};

class HeadlessDevice final : public Device {
 public:
  explicit HeadlessDevice(HeadlessDeviceFacts facts = {}) : facts(std::move(facts)) {}

  std::filesystem::path DataFolder() const override { return facts.dataFolder; }
  std::filesystem::path ConfigFolder() const override { return facts.configFolder; }
  std::filesystem::path CacheFolder() const override { return facts.cacheFolder; }
  std::filesystem::path PicturesFolder() const override { return facts.picturesFolder; }
  Language SystemLanguage() const override { return facts.language; }
  NetworkReachability DetectReachability() const override { return facts.reachability; }
  std::filesystem::path ProgramFolder() const override { return facts.programFolder; }
  std::vector<AssetsCandidate> AssetsFolderCandidates() const override { return facts.assetsFolders; }
  void ShowErrorMessage(const std::string& title, const std::string& message) override {
    Log::Error(title + ": " + message);
  }

  HeadlessDeviceFacts facts;
};

}  // namespace jig
