// ApplovinBanner: the banner at the bottom centre of the screen, shown for the whole run. The
// controller sets it up once: the banner is created with an opaque blue background, its errors are
// ignored (the network refreshes it) and its first fill opens the BannerSlot, so the screens make
// room for it. It is never destroyed; a scene that hides the slot takes it off screen meanwhile.
#pragma once
#include <string>

#include "engine/core/component.h"

namespace jig {

class ApplovinBanner final : public Component {
  JIG_COMPONENT(ApplovinBanner)
 public:
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  void InitializeBannerAds();
  // Puts the banner on screen, now or once no scene hides the slot; each time it goes on screen is
  // reported as an advert shown.
  void Show();

  // Its default is the controller's banner id (both come from the settings); replaced at set-up.
  std::string bannerAdUnitId;

 private:
  void FollowSlot();

  bool wanted = false;    // Show() was called
  bool onScreen = false;  // the network was last told to show it
};

}  // namespace jig
