/*
 * Builds the adverts from ordinary interface objects under one canvas, which is made on first
 * need. A full-screen advert runs from ShowFullScreen through SetCountdown and OfferClose to
 * HideFullScreen, with HandleInput turning raw taps into the callbacks meanwhile. The banner needs
 * CreateBanner first; after that its strip is active only while it is both shown and filled, in
 * whichever order those two arrive. Objects are held through Ref handles, so methods look them up
 * again and check for null.
 */
#include "services/sdk/ad_overlay.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace jig {
namespace {

constexpr Vec2 kCornerButtonSize{120, 120};
constexpr Vec2 kCornerButtonPosition{-100, -110};  // from the upper-right corner
constexpr Vec2 kBadgeSize{120, 64};
constexpr Vec2 kBadgePosition{100, -90};  // from the upper-left corner

UiRect& RectOf(SceneObject& object) { return *object.GetComponent<UiRect>(); }

SceneObject* AddLabel(World& world, SceneObject& parent, std::string text, int fontSize, Color color) {
  SceneObject* label = CreateUiObject(world, "Text", &parent);
  RectOf(*label).SetStretch();
  Text* t = label->AddComponent<Text>(std::move(text));
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->wrapping = false;
  return label;
}

// Matches the start of the file name only, so "house_banner" is not picked as a full-screen
// advert.
bool IsHousePicture(const std::string& file) {
  return std::filesystem::path(file).stem().string().rfind("house_ad_", 0) == 0;
}

}  // namespace

AdOverlay::AdOverlay(World& world, Callbacks callbacks) : world(world), callbacks(std::move(callbacks)) {}

AdOverlay::~AdOverlay() = default;

// The world's shared Assets are looked up on each call and win; the private instance is made only
// when there are none, then kept.
Assets& AdOverlay::GetAssets() {
  if (Assets* shared = EngineContext::Of(world).assets) return *shared;
  if (!ownAssets) ownAssets = std::make_unique<Assets>();
  return *ownAssets;
}

SceneObject* AdOverlay::EnsureRoot() {
  // A canvas already waiting to be destroyed counts as gone, so nothing new is hung under it.
  if (SceneObject* r = root.Get(); r && !r->IsDestroyPending()) return r;
  SceneObject* r = CreateCanvas(world, kRootName, kSortingOrder);
  world.DontDestroyOnLoad(r);
  root = r;
  return r;
}

TexturePtr AdOverlay::NextHousePicture() {
  std::vector<std::string> pictures;
  for (const std::string& file : GetAssets().ListFolder("Ads")) {
    if (IsHousePicture(file)) pictures.push_back(file);
  }
  if (pictures.empty()) {
    Log::Warning("Ad network: there is no house advert picture in the Ads folder");
    return nullptr;
  }
  // The counter keeps growing and the remainder picks the file: with three pictures, successive
  // calls take 0, 1, 2, 0. It advances before the load, so a picture that fails to load does not
  // hold up the next turn.
  const std::string& file = pictures[static_cast<size_t>(nextPicture) % pictures.size()];
  ++nextPicture;
  return GetAssets().LoadTexture(file);
}

void AdOverlay::ShowFullScreen(TexturePtr texture, int countdownSeconds) {
  // Clears an earlier advert first, so there is one panel at most; this also lifts the earlier
  // pointer block, which is set again at the end.
  HideFullScreen();
  SceneObject* r = EnsureRoot();

  // The panel catches every tap on the interface below it; the blocked Pointer keeps the world's
  // input away too.
  SceneObject* panel = CreateUiObject(world, "FullScreenAd", r);
  RectOf(*panel).SetStretch();
  panel->AddComponent<Image>(nullptr, Color::Black());
  fullScreen = panel;

  SceneObject* pic = CreateUiObject(world, "Picture", panel);
  RectOf(*pic).SetStretch();
  Image* image = pic->AddComponent<Image>(Sprite::Create(texture));
  image->preserveAspect = true;
  picture = pic;

  SceneObject* badge = CreateUiObject(world, "AdBadge", panel);
  RectOf(*badge).SetFixed({0, 1}, kBadgePosition, kBadgeSize);
  badge->AddComponent<Image>(nullptr, Color::Rgb(255, 204, 0));
  AddLabel(world, *badge, "Ad", 40, Color::Black());

  SceneObject* count = CreateUiObject(world, "Countdown", panel);
  // Same corner and size as the close button below, so OfferClose can swap the two just by
  // switching their active states.
  RectOf(*count).SetFixed({1, 1}, kCornerButtonPosition, kCornerButtonSize);
  count->AddComponent<Image>(nullptr, Color{0, 0, 0, 0.6f})->raycastTarget = false;
  AddLabel(world, *count, std::to_string(countdownSeconds), 56, Color::White());
  countdown = count;

  SceneObject* close = CreateUiObject(world, "CloseButton", panel);
  RectOf(*close).SetFixed({1, 1}, kCornerButtonPosition, kCornerButtonSize);
  close->AddComponent<Image>(nullptr, Color{0, 0, 0, 0.75f});
  Button* button = close->AddComponent<Button>();
  button->cancels = true;  // once offered, Esc closes the advert as the X does
  // The click only reports; the panel stays until HideFullScreen is called.
  button->onClick.AddListener([this] {
    if (callbacks.onClose) callbacks.onClose();
  });
  AddLabel(world, *close, "X", 64, Color::White());
  close->SetActive(false);
  closeButton = close;

  // Forgets a press begun on an earlier advert, so its release cannot count as a tap on this one.
  pressOnClose = pressOnPicture = false;
  Pointer::Of(world).SetBlocked(true);
  // Remembers that the block is ours: HideFullScreen also runs when no advert is up, and must not
  // lift a block set by someone else.
  blockedPointer = true;
}

void AdOverlay::SetCountdown(int secondsLeft) {
  SceneObject* count = countdown.Get();
  if (!count) return;
  if (Text* label = count->GetComponentInChildren<Text>(true)) {
    const std::string text = std::to_string(secondsLeft);
    // Assigned only when the number differs, so repeated calls within one second leave the label
    // untouched.
    if (label->text != text) label->text = text;
  }
}

void AdOverlay::OfferClose() {
  if (SceneObject* count = countdown.Get()) count->SetActive(false);
  if (SceneObject* close = closeButton.Get()) close->SetActive(true);
}

// Can be called at any time, advert or not. The handles are cleared at once, so IsFullScreenShown
// turns false without waiting for the destruction to take effect.
void AdOverlay::HideFullScreen() {
  if (SceneObject* panel = fullScreen.Get()) world.Destroy(panel);
  fullScreen = nullptr;
  picture = nullptr;
  countdown = nullptr;
  closeButton = nullptr;
  if (blockedPointer) {
    Pointer::Of(world).SetBlocked(false);
    blockedPointer = false;
  }
}

bool AdOverlay::IsFullScreenShown() const {
  const SceneObject* panel = fullScreen.Get();
  return panel && !panel->IsDestroyPending();
}

// A second call keeps the existing strip, its creative and its visibility, and only moves it to
// the requested edge.
void AdOverlay::CreateBanner(BannerPosition position) {
  SceneObject* r = EnsureRoot();
  SceneObject* strip = bannerObject.Get();
  if (!strip) {
    strip = CreateUiObject(world, "Banner", r);
    strip->AddComponent<Image>(nullptr, Color::Clear());
    SceneObject* creative = CreateUiObject(world, "Creative", strip);
    RectOf(*creative).SetStretch();
    creative->AddComponent<Image>(nullptr);
    creative->SetActive(false);
    bannerCreative = creative;
    bannerObject = strip;
    // The full-screen advert is drawn over the banner.
    strip->GetTransform().SetSiblingIndex(0);
    strip->SetActive(false);
  }
  UiRect& rect = RectOf(*strip);
  // One number serves as anchor and pivot: 1 hangs the strip from the top edge, 0 stands it on the
  // bottom. The horizontal anchors 0 to 1 with a width delta of 0 make it span the canvas.
  const float edge = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
  rect.anchorMin = {0, edge};
  rect.anchorMax = {1, edge};
  rect.pivot = {0.5f, edge};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, kBannerHeight};
}

void AdOverlay::SetBannerColor(Color color) {
  bannerColor = color;
  ApplyStripColor();
}

// To be called after bannerColor or creativeWhole changes. Without a strip the colour just waits
// in bannerColor.
void AdOverlay::ApplyStripColor() {
  if (SceneObject* strip = bannerObject.Get()) {
    strip->GetComponent<Image>()->color = creativeWhole ? Color::Clear() : bannerColor;
  }
}

void AdOverlay::ShowBanner() {
  bannerShown = true;
  UpdateBannerSlot();
}

void AdOverlay::HideBanner() {
  bannerShown = false;
  UpdateBannerSlot();
}

// A banner with nothing to show collapses: no placeholder strip in its background colour over the
// game, which keeps the space until a creative arrives.
void AdOverlay::UpdateBannerSlot() {
  if (SceneObject* strip = bannerObject.Get()) strip->SetActive(bannerShown && bannerFilled);
}

bool AdOverlay::IsBannerSlotOpen() const {
  const SceneObject* strip = bannerObject.Get();
  return strip && strip->ActiveInHierarchy();
}

// Before CreateBanner there is no creative and the call is dropped, not remembered.
void AdOverlay::SetBannerFilled(bool filled) {
  SceneObject* creative = bannerCreative.Get();
  if (!creative) return;
  bannerFilled = filled;
  UpdateBannerSlot();
  if (filled) {
    Image* image = creative->GetComponent<Image>();
    // The sprite is kept for later fills; a failed load is tried again at the next one.
    if (!image->sprite) {
      if (TexturePtr texture = GetAssets().LoadTexture("Ads/house_banner")) image->sprite = Sprite::Create(texture);
    }
    // The creative covers the whole strip, wider than the picture's own shape: trimmed at the top
    // and bottom to the strip's shape rather than stretched or left with bars at the sides. A strip
    // far wider still (a landscape window or browser) would keep only a sliver of it, so there the
    // whole picture stands at the strip's height in its middle.
    if (image->sprite && image->sprite->texture) {
      const Rect strip = RectOf(*bannerObject).WorldRect();
      const float w = static_cast<float>(image->sprite->texture->Width());
      const float h = static_cast<float>(image->sprite->texture->Height());
      // A strip without height yet takes the picture's own shape, which leads to no trimming at
      // all.
      const float shape = strip.height > 0 ? strip.width / strip.height : w / h;
      UiRect& shown = RectOf(*creative);
      // For a 1200 by 200 picture (shape 6) the limit is 9.6: a 1200 by 150 strip (8) is trimmed,
      // a 1920 by 150 strip (12.8) shows the picture whole.
      creativeWhole = shape > kMostTrimmedShape * (w / h);
      ApplyStripColor();
      if (creativeWhole) {
        // An earlier fill may have trimmed this same sprite, so the full picture has to be
        // restored.
        image->sprite->rect = {0, 0, w, h};
        shown.anchorMin = {0.5f, 0};
        shown.anchorMax = {0.5f, 1};
        shown.anchoredPosition = {0, 0};
        // The anchors already span the strip's height, so only the width is given: 150 * 1200 /
        // 200 = 900.
        shown.sizeDelta = {kBannerHeight * w / h, 0};
      } else {
        shown.SetStretch();
        if (shape >= w / h) {
          // Strip wider than the picture: full width, cut equally above and below. For 1200 by 200
          // in shape 8, 150 rows are kept, starting at 25.
          const float kept = w / shape;
          image->sprite->rect = {0, (h - kept) * 0.5f, w, kept};
        } else {
          // Strip narrower than the picture: full height, cut equally at both sides. For 1200 by
          // 200 in shape 4, 800 columns are kept, starting at 200.
          const float kept = h * shape;
          image->sprite->rect = {(w - kept) * 0.5f, 0, kept, h};
        }
      }
    }
  }
  creative->SetActive(filled);
}

// A tap counts only when press and release land on the same target. The press flags are members
// because the two events may come in different frames.
void AdOverlay::HandleInput() {
  if (!IsFullScreenShown()) return;
  Pointer* pointer = world.FindService<Pointer>();
  if (!pointer) return;
  auto over = [](const Ref<SceneObject>& object, Vec2 point) {
    SceneObject* o = object.Get();
    // The active check keeps the hidden close button from taking taps: during the countdown its
    // corner belongs to the picture.
    return o && o->ActiveInHierarchy() && RectOf(*o).ScreenRect().Contains(point);
  };
  for (const PointerEvent& e : pointer->RawEventsThisFrame()) {
    if (e.type == PointerEventType::Down) {
      pressOnClose = over(closeButton, e.screenPos);
      pressOnPicture = !pressOnClose && over(picture, e.screenPos);
    } else if (e.type == PointerEventType::Up) {
      const bool close = pressOnClose && over(closeButton, e.screenPos);
      // The button lies over the picture, so it is excluded again here: a press in the corner
      // before OfferClose, released after it, neither closes nor counts as a picture tap.
      const bool tapPicture = pressOnPicture && !over(closeButton, e.screenPos) && over(picture, e.screenPos);
      pressOnClose = pressOnPicture = false;
      if (close) {
        // Goes through the button itself, so a tap runs the same onClick listener as any other way
        // of clicking it.
        if (SceneObject* c = closeButton.Get()) c->GetComponent<Button>()->Click();
        return;  // the panel is gone
      }
      if (tapPicture && callbacks.onPictureTap) callbacks.onPictureTap();
    }
  }
}

// These lookups return null while the object does not exist, such as the panel before
// ShowFullScreen or after HideFullScreen.
SceneObject* AdOverlay::Root() const { return root.Get(); }
SceneObject* AdOverlay::FullScreenPanel() const { return fullScreen.Get(); }
SceneObject* AdOverlay::CloseButtonObject() const { return closeButton.Get(); }
SceneObject* AdOverlay::CountdownObject() const { return countdown.Get(); }
SceneObject* AdOverlay::BannerObject() const { return bannerObject.Get(); }

}  // namespace jig
