// AdOverlay: what the simulated ad network draws, on a canvas above every other that outlives
// scene loads. A full-screen advert is a house picture from assets/Ads with an "Ad" badge and a
// countdown, then a close button; while it is up the Pointer is blocked, so the game sees no input,
// and the overlay reads the raw pointer for its own button. The banner is a strip in its background
// colour at the bottom centre, shown with the house banner picture once loaded and absent until then.
#pragma once
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "services/sdk/ad_network.h"

namespace jig {

class World;
class SceneObject;
class Assets;
class Button;

class AdOverlay {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr float kBannerHeight = 150;  // reference pixels
  // A strip more than this many times the creative's own width-to-height keeps the creative whole.
  static constexpr float kMostTrimmedShape = 1.6f;
  static constexpr const char* kRootName = "AdOverlay";

  struct Callbacks {
    std::function<void()> onClose;       // the close button was tapped
    std::function<void()> onPictureTap;  // the advert itself was tapped
  };

  AdOverlay(World& world, Callbacks callbacks);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // The picture of the next full-screen advert (house adverts take turns); null when none can be
  // loaded, which the network reports as a failed display.
  TexturePtr NextHousePicture();
  void ShowFullScreen(TexturePtr picture, int countdownSeconds);
  void SetCountdown(int secondsLeft);
  // The countdown is over: the close button replaces it.
  void OfferClose();
  void HideFullScreen();
  bool IsFullScreenShown() const;

  void CreateBanner(BannerPosition position);
  void SetBannerColor(Color color);
  void ShowBanner();
  void HideBanner();
  // The banner's strip and picture appear once the banner has loaded; until then it takes no room.
  void SetBannerFilled(bool filled);
  bool IsBannerSlotOpen() const;

  // Taps on the full-screen advert, read from the raw pointer; once per frame from the network.
  void HandleInput();

  SceneObject* Root() const;
  SceneObject* FullScreenPanel() const;
  SceneObject* CloseButtonObject() const;
  SceneObject* CountdownObject() const;
  SceneObject* BannerObject() const;

 private:
  SceneObject* EnsureRoot();
  void UpdateBannerSlot();
  Assets& GetAssets();

  World& world;
  Callbacks callbacks;
  std::unique_ptr<Assets> ownAssets;  // when the app gave the world none
  Ref<SceneObject> root;
  Ref<SceneObject> fullScreen;
  Ref<SceneObject> picture;
  Ref<SceneObject> countdown;
  Ref<SceneObject> closeButton;
  Ref<SceneObject> bannerObject;
  Ref<SceneObject> bannerCreative;
  int nextPicture = 0;
  bool blockedPointer = false;
  bool bannerShown = false;
  bool bannerFilled = false;
  // The strip's own colour, and whether the creative stands whole in its middle (the sides then show
  // the screen behind rather than that colour).
  Color bannerColor = Color::Clear();
  bool creativeWhole = false;
  void ApplyStripColor();
  bool pressOnPicture = false;
  bool pressOnClose = false;
};

}  // namespace jig
