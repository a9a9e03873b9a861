// DesktopDevice: the Device of a Linux desktop. Folders follow the XDG base directories (the data in
// $XDG_DATA_HOME/jigswap, else ~/.local/share/jigswap; settings in $XDG_CONFIG_HOME/jigswap, else
// ~/.config/jigswap; caches in $XDG_CACHE_HOME/jigswap, else ~/.cache/jigswap; without HOME the
// account's home from the password database, logged; the pictures in $XDG_PICTURES_DIR, else
// ~/Pictures), the language is the locale environment's, reachability comes from the network
// interfaces, the program folder from /proc/self/exe, and errors show in SDL's message box when a
// display is there (nothing headless or off screen, where the console message is all anyone reads).
// The game's files are looked for in the installed layout (<program folder>/../share/jigswap), then
// in $JIGSWAP_ASSETS_DIR, then, for a program still in the build folder it was made in, the source
// tree's (an installed copy never reads the tree it was built from).
#pragma once
#include "engine/platform/device.h"

namespace jig {

class DesktopDevice final : public Device {
 public:
  // `headless`: there is no display to show a message on, whatever the environment says.
  explicit DesktopDevice(bool headless = false) : headless(headless) {}

  std::filesystem::path DataFolder() const override;
  std::filesystem::path ConfigFolder() const override;
  std::filesystem::path CacheFolder() const override;
  std::filesystem::path PicturesFolder() const override;
  Language SystemLanguage() const override;
  NetworkReachability DetectReachability() const override;
  std::filesystem::path ProgramFolder() const override;
  std::vector<AssetsCandidate> AssetsFolderCandidates() const override;
  void ShowErrorMessage(const std::string& title, const std::string& message) override;

 private:
  bool headless;
};

}  // namespace jig
