#include "scenes/shop_windows.h"

#include <functional>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/text_raster.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "progress/frame_btn.h"
#include "progress/frames_window.h"
#include "progress/my_puzzles_window.h"
#include "progress/user_data.h"
#include "services/banner_inset.h"
#include "services/banner_slot.h"
#include "scenes/ui_kit.h"

namespace jig {
namespace {

// Both windows share one frame: a shade over the menu, a cream panel with a coloured header band
// and a close button in the band's right end. The panel hangs from near the top of the screen and
// reaches down to just above the advert banner's slot, or over it while no banner fills it.
constexpr Vec2 kPanelSize{960, 1640};  // with a banner on screen
constexpr float kPanelTopMargin = 50;
constexpr float kPanelAboveBanner = 1920 - kPanelTopMargin - kPanelSize.y - BannerSlot::kHeight;
constexpr float kHeaderHeight = 190;
constexpr float kCloseDiameter = 124;
constexpr const char* kCreditsText = "Text/credits.txt";
constexpr float kCreditsTop = 230;  // below the header band
constexpr float kCreditsBottom = 40;
constexpr float kCreditsPadding = 30;
constexpr int kCreditsFontSize = 38;

// Frames shop.
constexpr float kCoinsY = -252;
constexpr Vec2 kCoinsSize{380, 104};
constexpr float kFramesTop = 318;     // below the panel's top edge
constexpr float kFramesBottom = 262;  // above the panel's bottom edge
constexpr Vec2 kFrameCell{222, 322};  // the frames' own shape (800 x 1160)
constexpr Vec2 kFrameSpacing{50, 26};
constexpr float kShopButtonsY = 112;  // above the panel's bottom edge
constexpr float kShopCaptionsY = 224;
constexpr Vec2 kShopButtonSize{400, 150};
constexpr float kShopButtonsX = 220;
// A buy the balance cannot cover: the button shakes sideways and flashes red.
constexpr float kShakeOffsets[] = {30, -26, 20, -14, 8, 0};
constexpr float kShakeStepSeconds = 0.05f;
constexpr Color kRefusedButton = Color::Rgb(235, 70, 80);

// Collections.
constexpr float kCollectionsTop = 222;
constexpr float kCollectionsBottom = 36;
constexpr Vec2 kCategoryCell{860, 180};
constexpr float kCategorySpacing = 16;
constexpr Vec2 kPictureCell{270, 405};  // the pictures' own shape (720 x 1080)
constexpr Color kOutline = Palette::Gold;
constexpr Color kFrameCard = Color::Rgb(232, 234, 248);  // lets the plain white frame stand out
constexpr Color kFrameBackdrop = Color::Rgb(222, 238, 255);
constexpr Color kCoverFrame = Color::Rgb(214, 222, 240);

struct WindowChrome {
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* header = nullptr;
  SceneObject* close = nullptr;
  SceneObject* templates = nullptr;
};

WindowChrome MakeWindowChrome(World& world, SceneObject* canvas, const char* name, const char* titleKey, Color band) {
  WindowChrome w;
  w.root = MakeFill(world, canvas, name);
  // The shade catches every tap that misses the panel, so nothing of the menu below reacts.
  AddImage(*w.root, nullptr, Palette::Shade);
  w.panel = MakePanel(world, w.root, "Panel", {0, 0}, kPanelSize, Palette::Cream);
  UiRect* frame = w.panel->GetComponent<UiRect>();
  frame->anchorMin = {0.5f, 0};
  frame->anchorMax = {0.5f, 1};
  frame->SetOffsetMin({-kPanelSize.x * 0.5f, 0});
  frame->SetOffsetMax({kPanelSize.x * 0.5f, -kPanelTopMargin});
  BannerInset::Attach(*w.panel, BannerInset::Keep::BottomEdge, kPanelAboveBanner);
  w.header =
      MakePanel(world, w.panel, "Header", {0, -kHeaderHeight * 0.5f}, {kPanelSize.x, kHeaderHeight}, band, {0.5f, 1});
  Text* caption = MakeLabel(world, w.header, "Title", "", {0, 4}, {620, 140}, 74, Color::White());
  Localize(caption, titleKey);
  caption->shadow = true;
  caption->shadowColor = Color{0, 0, 0, 0.22f};
  caption->shadowOffset = {3, -4};
  w.close = CancelsOnEscape(
      MakeIconButton(world, w.header, "CloseButton", {-100, 0}, kCloseDiameter, Palette::Pink, "close", {1, 0.5f}));
  // Templates sit under a hidden holder: copies come out active, the originals never start.
  w.templates = MakeRect(world, w.root, "Templates", {0, 0}, {0, 0});
  w.templates->SetActive(false);
  return w;
}

// A vertical scroll view that clips to its own rectangle and is its own viewport; the transparent
// image lets a drag start anywhere inside it, also between the cells.
SceneObject* MakeScrollArea(World& world, SceneObject* panel, const char* name, float top, float bottom) {
  SceneObject* area = MakeFill(world, panel, name, {30, bottom}, {30, top});
  AddImage(*area, nullptr, Color::Clear());
  area->AddComponent<RectMask>();
  area->AddComponent<ScrollView>()->movementType = ScrollMovement::Elastic;
  return area;
}

// Scroll content: the width of the view, as tall as its GridLayout's rows, hung from the top.
SceneObject* MakeGridContent(World& world, SceneObject* parent, const char* name, Vec2 cell, Vec2 spacing,
                             int columns) {
  SceneObject* content = CreateUiObject(world, name, parent);
  UiRect* rect = content->GetComponent<UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
  auto* grid = content->AddComponent<GridLayout>();
  grid->cellSize = cell;
  grid->spacing = spacing;
  grid->columns = columns;
  grid->paddingTop = 20;
  grid->paddingBottom = 20;
  return content;
}

// Pictures inside a button or a panel: they draw but leave the taps to the button.
Image* Decoration(Image* image) {
  image->raycastTarget = false;
  return image;
}

// The frame button: a white card with a light backdrop that shows through the frame's window, the
// frame picture, the lock (a dark veil with a padlock) and the chosen outline (a gold ring with a tick).
FrameBtn* MakeFrameBtnTemplate(World& world, SceneObject* holder) {
  SceneObject* card = MakeRect(world, holder, "FrameBtn", {0, 0}, kFrameCell);
  AddImage(*card, UiSprite(world, "panel_rounded"), kFrameCard);
  card->AddComponent<Button>()->transition = ButtonTransition::Scale;

  SceneObject* backdrop = MakeFill(world, card, "Backdrop", {22, 24}, {22, 24});
  Decoration(AddImage(*backdrop, UiSprite(world, "panel_rounded"), kFrameBackdrop));

  SceneObject* iconObject = MakeFill(world, card, "FrameIcon", {10, 10}, {10, 10});
  Image* icon = Decoration(AddImage(*iconObject, nullptr));
  icon->preserveAspect = true;

  SceneObject* lock = MakeFill(world, card, "Lock", {0, 0}, {0, 0});
  Decoration(AddImage(*lock, UiSprite(world, "panel_rounded"), Palette::Shade));
  SceneObject* padlock = MakeRect(world, lock, "LockIcon", {0, 0}, {112, 112});
  Decoration(AddImage(*padlock, UiSprite(world, "lock"), Color::White()));
  lock->SetActive(false);

  // A hollow nine-slice: the panel's border at half size is a 24 px gold ring with round corners.
  SceneObject* outline = MakeFill(world, card, "Outline", {-14, -14}, {-14, -14});
  Image* ring = Decoration(AddImage(*outline, UiSprite(world, "panel_rounded"), kOutline));
  ring->fillCenter = false;
  ring->pixelsPerUnitMultiplier = 2;
  // Inside the ring's corner: a badge poking out would be cut off by the scroll view at the top row.
  SceneObject* tick = MakeRect(world, outline, "Check", {-50, -50}, {84, 84}, {1, 1});
  Decoration(AddImage(*tick, UiSprite(world, "circle_button"), Palette::Green));
  SceneObject* tickIcon = MakeRect(world, tick, "Icon", {0, 3}, {52, 52});
  Decoration(AddImage(*tickIcon, UiSprite(world, "checkmark"), Color::White()));
  outline->SetActive(false);

  auto* btn = card->AddComponent<FrameBtn>();
  btn->frameIcon = icon;
  btn->outline = outline;
  btn->lockIcon = lock;
  return btn;
}

// The category button; MyPuzzlesWindow finds its parts by position: child 0's child 0 is the cover,
// child 1's child 0 the count, child 2 the name.
Button* MakeCategoryButtonTemplate(World& world, SceneObject* holder) {
  SceneObject* card = MakeRect(world, holder, "CategoryButton", {0, 0}, kCategoryCell);
  AddImage(*card, UiSprite(world, "button_rounded"), Color::White());
  auto* button = card->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;

  SceneObject* coverFrame = MakeRect(world, card, "CoverFrame", {90, 5}, {112, 158}, {0, 0.5f});
  Decoration(AddImage(*coverFrame, UiSprite(world, "panel_rounded"), kCoverFrame));
  SceneObject* cover = MakeFill(world, coverFrame, "Cover", {7, 7}, {7, 7});
  Decoration(AddImage(*cover, nullptr));

  SceneObject* badge = MakeRect(world, card, "CountBadge", {-120, 5}, {168, 88}, {1, 0.5f});
  Decoration(AddImage(*badge, UiSprite(world, "pill"), Palette::Gold));
  SceneObject* countObject = MakeFill(world, badge, "Count", {6, 4}, {6, 0});
  Text* count = AddLabel(world, countObject, "0", 52, Color::White());
  count->shadow = true;
  count->shadowColor = Color{0, 0, 0, 0.2f};

  MakeLabel(world, card, "Name", "", {200, 5}, {420, 110}, 60, Palette::Ink, TextAnchor::MiddleLeft, {0, 0.5f})
      ->Object()
      .GetComponent<UiRect>()
      ->pivot = {0, 0.5f};
  return button;
}

// One solved picture: a white mount (the template's own image) with the picture in its first
// child's first child.
// A solved picture: tapped, the window shows it whole.
Image* MakePictureTemplate(World& world, SceneObject* holder) {
  SceneObject* mount = MakeRect(world, holder, "Picture", {0, 0}, kPictureCell);
  Image* image = AddImage(*mount, UiSprite(world, "panel_rounded"), Color::White());
  mount->AddComponent<Button>()->transition = ButtonTransition::Scale;
  SceneObject* inset = MakeFill(world, mount, "Inset", {12, 12}, {12, 12});
  SceneObject* picture = MakeFill(world, inset, "Image");
  Decoration(AddImage(*picture, nullptr));
  return image;
}

}  // namespace

// Shakes `rect` sideways about its rest x through kShakeOffsets; `done` runs at the end. A new shake
// replaces one still running, so the button always comes back to where it rests.
void Shake(const Ref<UiRect>& rect, float restX, const std::shared_ptr<Tween>& running, std::function<void()> done) {
  if (!rect) return;
  running->Kill();
  auto step = std::make_shared<std::function<void(size_t)>>();
  *step = [rect, restX, running, done, weak = std::weak_ptr(step)](size_t i) {
    auto self = weak.lock();
    if (!rect || !self) return;
    if (i == std::size(kShakeOffsets)) {
      if (done) done();
      return;
    }
    const Vec2 to{restX + kShakeOffsets[i], rect->anchoredPosition.y};
    *running = AnchorPosTo(*rect, to, kShakeStepSeconds).OnComplete([self, i] { (*self)(i + 1); });
  };
  (*step)(0);
}

void OpenOnTap(SceneObject* button, SceneObject* window) {
  Button* b = button ? button->GetComponent<Button>() : nullptr;
  if (!b || !window) return;
  b->onClick.AddListener([w = Ref<SceneObject>(window)] {
    if (!w) return;
    w->GetTransform().SetAsLastSibling();
    w->SetActive(true);
  });
}

SceneObject* BuildFramesWindow(World& world, SceneObject* canvas) {
  WindowChrome w = MakeWindowChrome(world, canvas, "FramesWindow", "menuFrames", Palette::Purple);

  SceneObject* pill = MakeRect(world, w.panel, "Coins", {0, kCoinsY}, kCoinsSize, {0.5f, 1});
  AddImage(*pill, UiSprite(world, "pill"), Color::White());
  SceneObject* coin = MakeRect(world, pill, "CoinIcon", {-kCoinsSize.x * 0.5f + 58, 0}, {92, 92});
  Decoration(AddImage(*coin, UiSprite(world, "coin")));
  SceneObject* coinsLabel = MakeFill(world, pill, "CoinsText", {110, 8}, {30, 0});
  Text* coins = AddLabel(world, coinsLabel, "0", 62, Palette::Ink);

  SceneObject* view = MakeScrollArea(world, w.panel, "FramesView", kFramesTop, kFramesBottom);
  SceneObject* grid = MakeGridContent(world, view, "FramesGrid", kFrameCell, kFrameSpacing, 3);
  view->GetComponent<ScrollView>()->content = grid->GetComponent<UiRect>();

  Localize(MakeLabel(world, w.panel, "BuyCaption", "", {-kShopButtonsX, kShopCaptionsY}, {420, 50}, 34,
                     Palette::InkSoft, TextAnchor::MiddleCenter, {0.5f, 0}),
           "randomFrame");
  Localize(MakeLabel(world, w.panel, "EarnCaption", "", {kShopButtonsX, kShopCaptionsY}, {420, 50}, 34,
                     Palette::InkSoft, TextAnchor::MiddleCenter, {0.5f, 0}),
           "watchToEarn", {"300"});
  SceneObject* buy = MakeButton(world, w.panel, "BuyButton", {-kShopButtonsX, kShopButtonsY}, kShopButtonSize,
                                Palette::Green, "100", 64, "coin", {0.5f, 0});
  SceneObject* earn = MakeButton(world, w.panel, "EarnButton", {kShopButtonsX, kShopButtonsY}, kShopButtonSize,
                                 Palette::Orange, "+300", 64, "play", {0.5f, 0});

  FrameBtn* prefab = MakeFrameBtnTemplate(world, w.templates);

  auto* shop = w.root->AddComponent<FramesWindow>();
  shop->framesParent = grid;
  shop->coins = coins;
  shop->buyRandom = buy->GetComponent<Button>();
  shop->addMoney = earn->GetComponent<Button>();
  shop->btnPrefab = prefab;

  const EngineContext& ctx = EngineContext::Of(world);
  AudioClipPtr errorClip;
  if (ctx.audio && ctx.assets) errorClip = ctx.audio->LoadClip((ctx.assets->Root() / "Sounds" / "error.wav").string());
  SceneObject* errorObject = world.CreateObject("ErrorSound", &w.root->GetTransform());
  const Ref<AudioSource> errorSound = errorObject->AddComponent<AudioSource>(errorClip);
  const Ref<UiRect> buyRect = buy->GetComponent<UiRect>();
  const Ref<Image> buyFace = buy->GetComponent<Image>();
  const float buyRestX = buyRect->anchoredPosition.x;
  auto shaking = std::make_shared<Tween>();

  const Ref<FramesWindow> self = shop;
  shop->buyRandom->onClick.AddListener([self, errorSound, buyRect, buyFace, buyRestX, shaking] {
    if (!self) return;
    // Short of the price, nothing is bought and nothing is taken; the player hears and sees why.
    if (UserData::Money() < FramesWindow::kFramePrice && !self->lockedBtns.empty()) {
      if (errorSound) errorSound->Play();
      if (buyFace) buyFace->color = kRefusedButton;
      Shake(buyRect, buyRestX, shaking, [buyFace] {
        if (buyFace) buyFace->color = Palette::Green;
      });
    }
    self->BuyRandomFrame();
  });
  shop->addMoney->onClick.AddListener([self] {
    if (self) self->EarnMoney();
  });
  w.close->GetComponent<Button>()->onClick.AddListener([root = Ref<SceneObject>(w.root)] {
    if (root) root->SetActive(false);
  });

  w.root->SetActive(false);
  return w.root;
}

SceneObject* BuildMyPuzzlesWindow(World& world, SceneObject* canvas) {
  WindowChrome w = MakeWindowChrome(world, canvas, "MyPuzzlesWindow", "myPuzzles", Palette::SkyDeep);

  // Over the close button, Esc steps back out of a collection first.
  SceneObject* back = CancelsOnEscape(
      MakeIconButton(world, w.header, "BackButton", {100, 0}, kCloseDiameter, Palette::Orange, "next", {0, 0.5f}));
  // The arrow points right; half a turn makes it point back.
  if (Transform* arrow = back->GetTransform().Child(0)) arrow->SetLocalEulerAngles({0, 0, 180});
  back->SetActive(false);

  SceneObject* view = MakeScrollArea(world, w.panel, "CollectionsView", kCollectionsTop, kCollectionsBottom);
  SceneObject* categories = MakeGridContent(world, view, "Categories", kCategoryCell, {0, kCategorySpacing}, 1);
  view->GetComponent<ScrollView>()->content = categories->GetComponent<UiRect>();

  Button* categoryPrefab = MakeCategoryButtonTemplate(world, w.templates);
  Image* picturePrefab = MakePictureTemplate(world, w.templates);
  SceneObject* picturesPrefab = MakeGridContent(world, w.templates, "Pictures", kPictureCell, {25, 25}, 3);

  auto* collections = w.root->AddComponent<MyPuzzlesWindow>();
  collections->collectionButtonPrefab = categoryPrefab;
  collections->collectionButtonsParent = categories;
  collections->imagePrefab = picturePrefab;
  collections->imagesParentPrefab = picturesPrefab;
  collections->viewport = view;
  collections->scrollRect = view->GetComponent<ScrollView>();
  collections->backBtn = back->GetComponent<Button>();

  // A solved picture shown whole over the window, on a dark shade; a tap anywhere or Esc closes it.
  SceneObject* viewer = MakeFill(world, w.root, "PictureViewer");
  AddImage(*viewer, nullptr, Color{0.04f, 0.04f, 0.08f, 0.94f});
  SceneObject* shown = MakeFill(world, viewer, "Picture", {40, 160}, {40, 160});
  Image* shownImage = AddImage(*shown, nullptr);
  shownImage->preserveAspect = true;
  shownImage->raycastTarget = false;
  auto* closeViewer = viewer->AddComponent<Button>();
  closeViewer->transition = ButtonTransition::None;
  closeViewer->cancels = true;
  collections->pictureViewer = closeViewer;
  collections->viewerPicture = shownImage;

  // Closing while a category is open goes back first, so the window opens on its categories again.
  w.close->GetComponent<Button>()->onClick.AddListener(
      [root = Ref<SceneObject>(w.root), backBtn = Ref<Button>(collections->backBtn)] {
        if (backBtn && backBtn->Object().ActiveSelf()) backBtn->onClick.Invoke();
        if (root) root->SetActive(false);
      });

  w.root->SetActive(false);
  return w.root;
}

SceneObject* BuildCreditsWindow(World& world, SceneObject* canvas) {
  WindowChrome w = MakeWindowChrome(world, canvas, "CreditsWindow", "credits", Palette::SkyDeep);
  Assets* assets = EngineContext::Of(world).assets;
  std::string text = assets ? assets->LoadText(kCreditsText).value_or("") : "";
  if (text.empty()) text = "Jigswap";

  SceneObject* view = MakeScrollArea(world, w.panel, "CreditsView", kCreditsTop, kCreditsBottom);
  SceneObject* content = CreateUiObject(world, "Content", view);
  UiRect* rect = content->GetComponent<UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  // The scroll view needs the content's height: measure the text as it will wrap.
  const float width = kPanelSize.x - 60 - 2 * kCreditsPadding;
  SceneObject* body =
      MakeFill(world, content, "Text", {kCreditsPadding, kCreditsPadding}, {kCreditsPadding, kCreditsPadding});
  Text* label = AddLabel(world, body, text, kCreditsFontSize, Palette::Ink, TextAnchor::UpperCenter);
  TextStyle style;
  style.fontPath = label->FontPath();
  style.pixelSize = kCreditsFontSize;
  style.wrapWidth = static_cast<int>(width);
  const Vec2i measured = MeasureText(UiSystem::Of(world).Fonts(), style, text);
  rect->sizeDelta = {0, measured.y + 2 * kCreditsPadding};
  view->GetComponent<ScrollView>()->content = rect;

  w.close->GetComponent<Button>()->onClick.AddListener([root = Ref<SceneObject>(w.root)] {
    if (root) root->SetActive(false);
  });
  w.root->SetActive(false);
  return w.root;
}

}  // namespace jig
