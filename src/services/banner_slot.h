// BannerSlot: the room the advert banner takes along the bottom of the screen, as the screens lay
// themselves out around it. A banner that has not filled takes none, so the screen uses the space;
// once one fills the slot opens and every BannerInset makes room again. A scene that must show no
// banner (the advert creative) hides it until the next scene load.
#pragma once

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "services/sdk/ad_overlay.h"

namespace jig {

class BannerSlot final : public WorldService {
 public:
  static constexpr float kHeight = AdOverlay::kBannerHeight;  // reference pixels

  explicit BannerSlot(World& world) : WorldService(world) {}
  static BannerSlot& Of(World& world) { return world.Service<BannerSlot>(); }

  // The banner's strip is on screen: it has a creative and no scene hides it.
  bool IsOpen() const { return filled && !hidden; }
  // The room to leave at the bottom: kHeight while open, else none (reference pixels).
  float Height() const { return IsOpen() ? kHeight : 0.0f; }
  bool IsHidden() const { return hidden; }

  // The banner wrapper, from the network's load events.
  void SetFilled(bool value);
  // A scene that must not show the banner; cleared when the next scene loads.
  void SetHidden(bool value);

  void OnSceneUnload() override { SetHidden(false); }

  // Raised whenever IsOpen() or IsHidden() changes.
  Event<> OnChanged;

 private:
  bool filled = false;
  bool hidden = false;
};

}  // namespace jig
