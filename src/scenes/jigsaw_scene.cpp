#include "scenes/jigsaw_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "engine/run/notices.h"
#include "engine/ui/back_action.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/panels/control_ui_spinner.h"
#include "jigsaw/panels/classic_table_saver.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/panels/language_manager.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/piece_focus.h"
#include "jigsaw/table/table_camera.h"
#include "jigsaw/table/table_history.h"
#include "progress/daily_credit.h"
#include "progress/ui_confetti.h"
#include "services/banner_inset.h"
#include "services/banner_slot.h"
#include "scenes/jigsaw_photo_library.h"
#include "scenes/jigsaw_photo_scene.h"
#include "scenes/history_buttons.h"
#include "scenes/jigsaw_table.h"
#include "scenes/scene_sounds.h"
#include "scenes/contrast_toggle.h"
#include "scenes/ui_kit.h"
#include "swap/level_core.h"
#include "shared/daily_play.h"
#include "shared/high_contrast_marks.h"
#include "shared/launch_request.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

using jigsaw_layout::kPackCount;
using jigsaw_layout::kPackScale;

constexpr Vec2 kTopRight{1, 1};
// The in-game menu: its drawer of helps and the handle above it (reference pixels).
constexpr float kDrawerHeight = 369;
constexpr float kHandleTop = 30 + 45;
// The board's top edge on screen (y = 2.7 above the root at -0.5 through the table's camera): the
// pre-game and completion panels keep their controls above it.
constexpr float kFreeAboveBoard =
    960 - (2.2f - jigsaw_layout::kCameraPosition.y) * 960 / jigsaw_layout::kCameraOrthographicSize - 40;

// The main panel's title, centred: as far to each side as PHOTOS (from 834 of 1080) leaves, less a gap.
constexpr float kMainTitleWidth = 2 * (834 - 540) - 2 * 24;

// The selection panel: the thumbnail (its frame 16 wider on each side) from 220 down, the difficulty
// buttons (128 tall, 146 apart) from well below it to just above the banner's slot.
constexpr float kThumbTop = 220;
constexpr Vec2 kThumb{456, 684};
constexpr float kDifficultiesTop = 1080;  // the centre of the first

// Pack list (reference pixels; the viewport's scale maps them to its units).
constexpr float kListTop = 470;
constexpr float kListBottom = 1750;  // with the banner's slot open; the list reaches down as far above none
constexpr float kListAboveBanner = 1920 - kListBottom - BannerSlot::kHeight;
constexpr Vec2 kPictureButton{300, 450};
constexpr Vec2 kPicturePitch{334, 496};
constexpr float kPackLead = 10;  // list units above the first pack (the controller keeps 20 spare)

constexpr std::array<Color, kDifficultyCount> kDifficultyTones{Palette::Green, Palette::SkyDeep, Palette::Orange, Palette::Pink,
                                                Palette::Purple};

Text* Title(World& world, SceneObject* parent, std::string name, std::string text, Vec2 position, int size, Color rim) {
  Text* t = MakeLabel(world, parent, std::move(name), std::move(text), position, {1000, size * 1.4f}, size,
                      Color::White(), TextAnchor::MiddleCenter, kTop);
  WhiteTitle(t, rim);
  t->outlineWidth = 7;  // a shade finer than the menu's larger title
  t->shadowOffset = {0, -6};
  return t;
}

Text* ButtonLabel(SceneObject* button) {
  Transform* label = button->GetTransform().Find("Label");
  return label ? label->Object().GetComponent<Text>() : nullptr;
}

// A round "back" button at the top left: the arrow of "next", turned round.
SceneObject* BackButton(World& world, SceneObject* panel) {
  SceneObject* back =
      CancelsOnEscape(MakeIconButton(world, panel, "BackButton", {-440, -100}, 130, Palette::Orange, "next", kTop));
  back->GetTransform().Find("Icon")->SetLocalEulerAngles({0, 0, 180});
  return back;
}

// The sky behind the menus, with a soft band of colour at the top.
void MenuBackground(World& world, SceneObject* panel) {
  AddImage(*MakeFill(world, panel, "Background"), nullptr, Palette::Sky);
  SceneObject* band = MakeRect(world, panel, "Band", {0, 0}, {1080, 420}, kTop);
  AddImage(*band, nullptr, Color{Palette::SkyDeep.r, Palette::SkyDeep.g, Palette::SkyDeep.b, 0.45f});
  band->GetComponent<Image>()->raycastTarget = false;
}

// A load button: child 0 ("Look") carries the loading animation; its child 0 is the label and its
// child 1 the spinning image. `counterScale` undoes an enclosing scale so the label stays crisp.
SceneObject* LoadButton(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Color color,
                        std::string label, int fontSize, float counterScale, Vec2 anchor) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, size, anchor);
  Image* face = AddImage(*o, UiSprite(world, "button_rounded"), color);
  face->pixelsPerUnitMultiplier = counterScale > 0 ? 1 / counterScale : 1;
  o->AddComponent<Button>()->transition = ButtonTransition::Scale;
  SceneObject* look = MakeFill(world, o, "Look");
  look->AddComponent<LoadingSpinner>()->SetEnabled(false);
  const float k = counterScale > 0 ? counterScale : 1;
  SceneObject* text = MakeRect(world, look, "Label", {0, 4 * k}, {size.x / k, size.y / k});
  text->GetTransform().SetLocalScale({k, k, 1});
  Shadowed(AddLabel(world, text, std::move(label), fontSize, Color::White()));
  SceneObject* spin = MakeRect(world, look, "Spinner", {0, 0}, {size.y * 0.5f, size.y * 0.5f});
  AddImage(*spin, UiSprite(world, "restart"), Color::White())->raycastTarget = false;
  spin->SetActive(false);
  // The picture coming out of the pack ("2/5") beside the spinner, or under it on a tall button.
  const bool tall = size.y > size.x;
  const Vec2 at = tall ? Vec2{0, -size.y * 0.3f} : Vec2{size.y * 0.3f + 130 * k, 0};
  SceneObject* progress = MakeRect(world, look, "Progress", at, {260 / k, 80 / k});
  progress->GetTransform().SetLocalScale({k, k, 1});
  Text* progressText = Shadowed(AddLabel(world, progress, "", 44, Color::White()));
  progressText->alignment = tall ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
  look->GetComponent<LoadingSpinner>()->progressLabel = progressText;
  progress->SetActive(false);
  return o;
}

// A pop-up: a dimmed screen with a cream window holding a message and one or two buttons.
struct PopUp {
  SceneObject* root;
  Text* message;
  SceneObject* yes;
  SceneObject* no;
};

// A button label that starts with '@' names an icon instead: the pop-ups whose answers the language
// table has no row for show a tick, a cross or an arrow.
SceneObject* PopUpButton(World& world, SceneObject* window, std::string name, Vec2 at, Vec2 size, Color tone,
                         std::string label) {
  if (!label.empty() && label[0] == '@') {
    return MakeButton(world, window, std::move(name), at, size, tone, {}, 50, label.substr(1), kBottom);
  }
  return MakeButton(world, window, std::move(name), at, size, tone, std::move(label), 50, {}, kBottom);
}

PopUp MakePopUp(World& world, SceneObject* canvas, std::string name, std::string text, std::string yesText,
                std::string noText, Color tone, std::string icon) {
  SceneObject* root = MakeFill(world, canvas, std::move(name));
  AddImage(*root, nullptr, Palette::Shade);  // keeps taps off what is under it
  SceneObject* window = MakePanel(world, root, "Window", {0, 60}, {880, 760}, Palette::Cream);
  SceneObject* badge = MakeIconButton(world, window, "Badge", {0, 0}, 170, tone, icon, kTop);
  badge->GetComponent<Button>()->interactable = false;
  Text* message = MakeLabel(world, window, "Message", std::move(text), {0, 60}, {760, 340}, 50, Palette::Ink);
  SceneObject* yes = nullptr;
  SceneObject* no = nullptr;
  if (noText.empty()) {
    yes = PopUpButton(world, window, "Yes", {0, 110}, {420, 150}, Palette::Green, std::move(yesText));
  } else {
    no = PopUpButton(world, window, "No", {-200, 110}, {360, 150}, Palette::Locked, std::move(noText));
    yes = PopUpButton(world, window, "Yes", {200, 110}, {360, 150}, Palette::Green, std::move(yesText));
  }
  root->SetActive(false);
  return {root, message, yes, no};
}

// Where slot `slot` of a pack sits in it (list units): three to a row.
Vec2 PackSlotPosition(int slot) {
  const float u = 1 / kPackScale;
  const int column = slot % 3, row = slot / 3;
  return {(column - 1) * kPicturePitch.x * u, -(30 + kPictureButton.y * 0.5f + row * kPicturePitch.y) * u};
}

struct PictureTileParts {
  SceneObject* border;
  Image* image;
};

// A picture's tile in the pack list: a rounded frame with the picture inset in it.
PictureTileParts PictureTile(World& world, SceneObject* parent, std::string name, Vec2 at) {
  const float u = 1 / kPackScale;
  SceneObject* border = MakeRect(world, parent, std::move(name), at, {kPictureButton.x * u, kPictureButton.y * u}, kTop);
  Image* frame = AddImage(*border, UiSprite(world, "button_rounded"), Color{0.93f, 0.93f, 0.93f, 1});
  frame->pixelsPerUnitMultiplier = kPackScale;
  SceneObject* inner = MakeFill(world, border, "Inner", {14 * u, 14 * u}, {14 * u, 14 * u});
  Image* image = AddImage(*MakeFill(world, inner, "Image"), nullptr, Color::White());
  image->raycastTarget = false;
  return {border, image};
}

void BuildMainPanel(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  SceneObject* panel = MakeFill(world, canvas, "PanelMain");
  ui.panelMain = panel;
  MenuBackground(world, panel);

  SceneObject* home =
      CancelsOnEscape(MakeIconButton(world, panel, "HomeButton", {-440, -100}, 130, Palette::Orange, "home", kTop));
  OnTap(home, [&world, &ui] {
    if (ui.clickSFX) ui.clickSFX->Play();
    world.LoadScene(kMenuScene);
  });
  // Centred, and kept between the home button and PHOTOS (a longer word shrinks rather than reach them).
  Text* title = Title(world, panel, "Title", "JIGSAW", {0, -110}, 110, Palette::Purple);
  title->Object().GetComponent<UiRect>()->sizeDelta.x = kMainTitleWidth;
  Localize(title, "menuJigsaw");

  SceneObject* play =
      LoadButton(world, panel, "PlayButton", {-315, -320}, {370, 170}, Palette::Green, "PLAY", 74, 0, kTop);
  // The jigsaw's own options beside PLAY: its language and its marks (the swap puzzle has them in its
  // options panel).
  MakeLanguageButton(world, panel, "LanguageButton", {35, -320}, {300, 170}, Palette::SkyDeep, kTop);
  SceneObject* contrast = MakeContrastToggle(world, panel, "ContrastButton", {350, -320}, {300, 170}, Palette::Purple,
                                             kTop, TickBoxAt::Above);
  contrast->GetComponent<ContrastToggle>()->clickSound = ui.clickSFX;
  ui.playButton = play->GetComponent<Button>();
  lang.play = play->GetTransform().Find("Look/Label")->Object().GetComponent<Text>();
  OnTap(play, [&ui] { ui.LoadMorePuzzles(); });

  // The pack list: a viewport drawn at kPackScale, so one pack (160 list units) is a full row block.
  const float viewHeight = kListBottom - kListTop;
  SceneObject* viewport =
      MakeRect(world, panel, "PackList", {0, -kListTop}, {1080 / kPackScale, viewHeight / kPackScale}, kTop);
  viewport->GetComponent<UiRect>()->pivot = {0.5f, 1};
  viewport->GetTransform().SetLocalScale({kPackScale, kPackScale, 1});
  BannerInset::Attach(*viewport, BannerInset::Keep::Height, kListAboveBanner);
  viewport->AddComponent<RectMask>();
  AddImage(*viewport, nullptr, Color::Clear());  // catches drags between the pictures
  auto* scroll = viewport->AddComponent<ScrollView>();
  scroll->movementType = ScrollMovement::Elastic;
  scroll->SetEnabled(false);  // a single pack does not scroll

  // Hangs from the viewport's top; the controller sizes it to the tiles shown.
  SceneObject* content = CreateUiObject(world, "Content", viewport);
  auto* rect = content->GetComponent<UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, viewHeight / kPackScale};
  scroll->content = rect;
  ui.panelScroll = rect;

  const float u = 1 / kPackScale;  // list units per reference pixel
  // The packs' tiles run on in one grid, three to a row: a pack's first picture takes the place of
  // the load button before it, so opening a pack leaves no hole. Every pack starts at the top.
  int image = 0;
  for (int p = 0; p < kPackCount; ++p) {
    const int count = p == 0 ? 4 : 5;
    SceneObject* pack = MakeRect(world, content, "Pack" + std::to_string(p + 1), {0, -kPackLead}, {1080 * u, 160}, kTop);
    pack->GetComponent<UiRect>()->pivot = {0.5f, 1};
    for (int slot = 0; slot <= count; ++slot) {
      const Vec2 at = PackSlotPosition(image);
      if (slot == count) {
        SceneObject* more = LoadButton(world, pack, "MoreButton", at, {kPictureButton.x * u, kPictureButton.y * u},
                                       Palette::Purple, "+", 150, u, kTop);
        OnTap(more, [&ui] { ui.LoadMorePuzzles(); });
        ui.continueButton.push_back(more);
        // Built-in pictures: every closed pack at once, from a pill at the foot of the load button.
        SceneObject* all = LocalizeButton(MakeButton(world, more, "ShowAllButton", {0, -160 * u}, {260, 96},
                                                     Palette::Pink, "SHOW ALL", 34),
                                          "showAll");
        all->GetTransform().SetLocalScale({u, u, 1});
        OnTap(all, [&ui] { ui.ShowAllPacks(); });
        ui.showAllButtons.push_back(all);
        continue;
      }
      const int n = image++;
      auto [border, pictureImage] = PictureTile(world, pack, "Picture" + std::to_string(n), at);
      border->AddComponent<Button>()->transition = ButtonTransition::Scale;
      OnTap(border, [&ui, n] { ui.OpenPicture(n); });
      ui.buttonImages.push_back(pictureImage);
      // Shown over the tile of a picture that could not be loaded (ControlUI sets its text).
      SceneObject* unavailable = MakeRect(world, border, "Unavailable", {0, -120 * u}, {270, 150});
      unavailable->GetTransform().SetLocalScale({u, u, 1});
      AddLabel(world, unavailable, "Picture unavailable", 40, Palette::Ink);
      unavailable->SetActive(false);
      // One tick badge per difficulty solved, over the top of the tile: the record read by count, not
      // only by the border's colour (ControlUI shows them).
      SceneObject* ticks = MakeRect(world, border, "Ticks", {0, -46 * u}, {kPictureButton.x, 60}, kTop);
      ticks->GetTransform().SetLocalScale({u, u, 1});
      for (int d = 0; d < kDifficultyCount; ++d) {
        SceneObject* badge = MakeRect(world, ticks, "Tick" + std::to_string(d), {(d - 2) * 58.0f, 0}, {52, 52});
        AddImage(*badge, UiSprite(world, "circle_button"), Palette::Ink)->raycastTarget = false;
        SceneObject* tick = MakeRect(world, badge, "Icon", {0, 0}, {34, 34});
        AddImage(*tick, UiSprite(world, "checkmark"), Color::White())->raycastTarget = false;
        badge->SetActive(false);
      }
      // Over the tile of a picture with a puzzle in progress: the tap continues it.
      SceneObject* inProgress = MakeRect(world, border, "InProgress", {0, 60 * u}, {272, 70}, kBottom);
      inProgress->GetTransform().SetLocalScale({u, u, 1});
      AddImage(*inProgress, nullptr, Palette::Purple)->raycastTarget = false;
      MakeLabel(world, inProgress, "Label", "IN PROGRESS", {0, 0}, {272, 70}, 36, Color::White());
      inProgress->SetActive(false);
    }
    pack->SetActive(false);
    ui.buttonsPack.push_back(pack);
  }

  // Until PLAY opens the first pack, its pictures wait where it will open, greyed and faded, so
  // the panel is not an empty field.
  SceneObject* preview = MakeRect(world, content, "PackPreview", {0, -kPackLead}, {1080 * u, 160}, kTop);
  preview->GetComponent<UiRect>()->pivot = {0.5f, 1};
  auto* faded = preview->AddComponent<CanvasGroup>();
  faded->alpha = 0.55f;
  faded->interactable = false;
  faded->blocksRaycasts = false;
  for (int slot = 0; slot < 4; ++slot) {
    ui.previewImages.push_back(PictureTile(world, preview, "Picture" + std::to_string(slot), PackSlotPosition(slot)).image);
  }
  ui.packPreview = preview;
}

void BuildSelectionPanel(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  SceneObject* panel = MakeFill(world, canvas, "PanelSelection");
  ui.panelSelection = panel;
  MenuBackground(world, panel);
  SceneObject* back = BackButton(world, panel);
  OnTap(back, [&ui] { ui.VolverAMenu(); });
  Localize(Title(world, panel, "Title", "JIGSAW", {40, -110}, 96, Palette::Purple), "menuJigsaw");

  // The thumbnail: a honeycomb of twelve flat-topped hexagons, three columns of four with the middle
  // one half a tile lower, each a window onto its part of the picture; as many are in colour as the
  // record earns, the rest grey. A thin line of the frame shows between neighbours.
  SceneObject* frame = MakePanel(world, panel, "Thumbnail", {0, -kThumbTop - kThumb.y * 0.5f - 16},
                                 kThumb + Vec2{32, 32}, Palette::Cream, kTop);
  const int cols = 3, rows = 4;
  const float hexWidth = std::min(kThumb.x / (0.75f * (cols - 1) + 1), kThumb.y / ((rows + 0.5f) * 0.8660254f));
  const Vec2 hex{hexWidth, hexWidth * 0.8660254f};
  constexpr float kGap = 5;  // the frame's line between neighbours
  for (int i = 0; i < cols * rows; ++i) {
    const int c = i % cols, r = i / cols;
    const float drop = c % 2 == 1 ? hex.y * 0.5f : 0;
    const Vec2 centre{(c - (cols - 1) * 0.5f) * 0.75f * hex.x, ((rows - 1) * 0.5f - r) * hex.y + hex.y * 0.25f - drop};
    SceneObject* window = MakeRect(world, frame, "Tile" + std::to_string(i), centre, hex - Vec2{kGap, kGap * 0.8660254f});
    window->AddComponent<RectMask>()->hexagon = true;
    SceneObject* tile = MakeRect(world, window, "Picture", Vec2{-centre.x, -centre.y}, kThumb);
    Image* image = AddImage(*tile, nullptr, Color::White());
    image->raycastTarget = false;
    ui.smallHexOfThumbnail.push_back(image);
  }

  // The difficulty buttons, each with its tick once solved at that difficulty.
  const std::array<Ref<Text>*, kDifficultyCount> names{&lang.easy, &lang.med, &lang.adv, &lang.hard, &lang.epic};
  for (int d = 0; d < kDifficultyCount; ++d) {
    const Difficulty& difficulty = kDifficulties[static_cast<size_t>(d)];
    const float y = -kDifficultiesTop - d * 146.0f;
    SceneObject* b =
        MakeButton(world, panel, "Difficulty" + std::to_string(d), {0, y}, {760, 128},
                   kDifficultyTones[static_cast<size_t>(d)], difficulty.name, 48, {}, kTop);
    OnTap(b, [&ui, d] { ui.IniciarPuzzle(d); });
    *names[static_cast<size_t>(d)] = ButtonLabel(b);
    // The name sits between the piece count and the tick, so long names keep clear of both.
    UiRect* nameRect = b->GetTransform().Find("Label")->Object().GetComponent<UiRect>();
    nameRect->SetOffsetMin({120, 14});
    nameRect->SetOffsetMax({-110, -4});
    MakeLabel(world, b, "Pieces", std::to_string(difficulty.rows * difficulty.columns), {-300, 4}, {120, 80}, 40,
              Color{1, 1, 1, 0.85f});
    // An empty box until solved, ticked after: the state reads by its shape, whatever the button's colour.
    MakeTickBox(world, b, "TickBox", {320, 4}, 72);
    SceneObject* tick = MakeRect(world, b, "Tick", {320, 4}, {84, 84});
    Image* tickImage = AddImage(*tick, UiSprite(world, "checkmark"), Color::White());
    tickImage->raycastTarget = false;
    tickImage->SetEnabled(false);
    ui.difficultyTick.push_back(tickImage);
  }
  panel->SetActive(false);
}

void BuildPreGamePanel(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  SceneObject* panel = MakeFill(world, canvas, "PanelPreGame");
  ui.panelPreGame = panel;
  SceneObject* back = BackButton(world, panel);
  OnTap(back, [&ui] { ui.BackToSelection(); });
  lang.preview = Title(world, panel, "Title", "PREVIEW", {40, -100}, 80, Palette::Purple);
  SceneObject* thumb = MakePanel(world, panel, "HelpThumbnail", {420, -110}, {130, 190}, Palette::Cream, kTop);
  Image* picture = AddImage(*MakeFill(world, thumb, "Image", {8, 8}, {8, 8}), nullptr, Color::White());
  picture->raycastTarget = false;
  ui.helpThumbnail = picture;
  SceneObject* start = MakeButton(world, panel, "StartButton", {0, -kFreeAboveBoard * 0.6f}, {640, 170}, Palette::Green,
                                  "START", 74, "play", kTop);
  OnTap(start, [&ui] { ui.StartPuzzle(); });
  lang.start = ButtonLabel(start);
  panel->SetActive(false);
}

// The in-game panel slides between its shown offsets (0, -235) and hidden ones (-369, -603): its
// bottom 369 units are the drawer of helps, clipped above the banner when hidden.
void BuildInGamePanel(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  SceneObject* clip = MakeFill(world, canvas, "InGameArea");
  BannerInset::Attach(*clip, BannerInset::Keep::BottomEdge);
  clip->AddComponent<RectMask>();

  SceneObject* invisible = MakeFill(world, clip, "MenuCloser");
  AddImage(*invisible, nullptr, Color{0, 0, 0, 0.25f});
  // Esc closes the open drawer as a tap beside it does.
  OnTap(invisible, [&ui] { ui.EnableMenuInGame(); })->cancels = true;
  ui.botonMenuInvisible = invisible->GetComponent<Button>();
  invisible->SetActive(false);

  SceneObject* panel = MakeFill(world, clip, "PanelInGame");
  auto* rect = panel->GetComponent<UiRect>();
  rect->SetOffsetMin({0, -369});
  rect->SetOffsetMax({0, -603});
  ui.panelInGame = panel;

  SceneObject* drawer = MakeRect(world, panel, "Drawer", {0, 0}, {1080, kDrawerHeight}, kBottom);
  drawer->GetComponent<UiRect>()->pivot = {0.5f, 0};
  // Opaque: the board and its outline must not show through the helps.
  AddImage(*drawer, UiSprite(world, "panel_rounded"), Color::White());

  SceneObject* handle = MakeRect(world, panel, "Handle", {0, kDrawerHeight + 30}, {220, 90}, kBottom);
  AddImage(*handle, UiSprite(world, "pill"), Palette::Purple);
  OnTap(handle, [&ui] { ui.EnableMenuInGame(); });
  SceneObject* arrow = MakeRect(world, handle, "Arrow", {0, 15}, {60, 60});
  // The arrow points up while the drawer is closed; the controller turns it over when it opens.
  SceneObject* arrowIcon = MakeFill(world, arrow, "Icon");
  AddImage(*arrowIcon, UiSprite(world, "next"), Color::White())->raycastTarget = false;
  arrowIcon->GetTransform().SetLocalEulerAngles({0, 0, 90});
  ui.arrowMenuInGame = arrow->GetComponent<UiRect>();
  // UNDO and REDO ride on the handle's other side.
  if (auto* history = ui.Object().GetComponent<TableHistory>()) {
    AddHistoryButtons(world, panel, *history, {-440, kDrawerHeight + 30}, {-250, kDrawerHeight + 30}, {180, 90},
                      kBottom);
  }
  // FIND between the handle and FIT: where the loose pieces are.
  SceneObject* find = MakeRect(world, panel, "FindButton", {200, kDrawerHeight + 30}, {150, 90}, kBottom);
  AddImage(*find, UiSprite(world, "pill"), Palette::SkyDeep);
  find->AddComponent<Button>()->transition = ButtonTransition::Scale;
  Localize(Shadowed(MakeLabel(world, find, "Label", "FIND", {0, 2}, {140, 80}, 34, Color::White())), "find");
  OnTap(find, [&ui] { ui.FindPieces(); });
  // FIT rides beside the handle: the board and every piece back in view.
  SceneObject* fit = MakeRect(world, panel, "FitButton", {400, kDrawerHeight + 30}, {200, 90}, kBottom);
  AddImage(*fit, UiSprite(world, "pill"), Palette::SkyDeep);
  fit->AddComponent<Button>()->transition = ButtonTransition::Scale;
  Localize(Shadowed(MakeLabel(world, fit, "Label", "FIT", {0, 2}, {190, 80}, 40, Color::White())), "fit");

  struct Help {
    const char* name;
    const char* icon;
    const char* label;
    Color tone;
  };
  const std::array<Help, 5> helps{{{"RegroupButton", "puzzle_piece", "REGROUP", Palette::Green},
                                   {"SortButton", "hint", "SORT", Palette::SkyDeep},
                                   {"SpreadButton", "restart", "SPREAD", Palette::Purple},
                                   {"GuideButton", "gallery", "GUIDE", Palette::Orange},
                                   {"MenuButton", "home", "MENU", Palette::Pink}}};
  std::array<SceneObject*, 5> made{};
  for (size_t i = 0; i < helps.size(); ++i) {
    const float x = (static_cast<float>(i) - 2) * 205;
    SceneObject* b = MakeButton(world, drawer, helps[i].name, {x, 40}, {190, 230}, helps[i].tone);
    SceneObject* icon = MakeRect(world, b, "Icon", {0, 30}, {100, 100});
    AddImage(*icon, UiSprite(world, helps[i].icon), Color::White())->raycastTarget = false;
    Text* label = Shadowed(MakeLabel(world, b, "Label", helps[i].label, {0, -70}, {186, 60}, 28, Color::White()));
    const std::array<Ref<Text>*, 5> labels{&lang.regroup, &lang.sort, &lang.spread, &lang.guide, &lang.pauseToMenu};
    *labels[i] = label;
    made[i] = b;
  }
  OnTap(made[0], [&ui] { ui.SortRemainingPieces(); });
  OnTap(made[1], [&ui] { ui.SortBorderPieces(); });
  OnTap(made[2], [&ui] { ui.SpreadPieces(); });
  OnTap(made[3], [&ui] { ui.EnableBGHelp(); });
  OnTap(made[4], [&ui] { ui.VerifyButton("Menu"); });
  // Esc in play asks whether to leave, as MENU does.
  panel->AddComponent<BackAction>()->run = [&ui] { ui.VerifyButton("Menu"); };
  // Lock markers: a help still waiting for its advert shows a small "play advert" badge.
  for (auto [index, marker] : {std::pair{1, &ui.tickSort}, std::pair{3, &ui.tickGuia}}) {
    SceneObject* badge =
        MakeIconButton(world, made[static_cast<size_t>(index)], "AdBadge", {80, 100}, 70, Palette::Gold, "play");
    badge->GetComponent<Button>()->interactable = false;
    badge->GetComponent<Image>()->raycastTarget = false;
    *marker = badge;
  }
  panel->SetActive(false);
}

void BuildCompletePanel(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  SceneObject* panel = MakeFill(world, canvas, "PanelComplete");
  ui.panelComplete = panel;
  lang.complete = Title(world, panel, "Title", "COMPLETE!", {0, -110}, 100, Palette::Pink);
  // Above the solved board, so the picture stays in view.
  SceneObject* card = MakePanel(world, panel, "Card", {0, -230}, {880, kFreeAboveBoard - 270}, Palette::Cream, kTop);
  card->GetComponent<UiRect>()->pivot = {0.5f, 1};
  Text* info = MakeLabel(world, card, "CompleteInfo", "", {0, -30}, {820, 250}, 56, Palette::Ink,
                         TextAnchor::MiddleCenter, kTop);
  info->Object().GetComponent<UiRect>()->pivot = {0.5f, 1};
  ui.completeInfo = info;
  // What a daily pays, at half the win card's size between the times and the button; hidden on a
  // puzzle that pays none.
  ui.completeReward = MakeCoinReward(world, card, {0, -320}, kTop);
  Transform& reward = *ui.completeReward->GetTransform().Parent();
  reward.SetLocalScale({0.5f, 0.5f, 1});
  reward.Object().SetActive(false);
  SceneObject* back =
      MakeButton(world, card, "BackButton", {0, 40}, {560, 140}, Palette::Green, "BACK TO MENU", 52, {}, kBottom);
  back->GetComponent<UiRect>()->pivot = {0.5f, 0};
  OnTap(back, [&ui] { ui.VolverAMenuTrasCompletar(); })->cancels = true;
  lang.backToMenu = ButtonLabel(back);
  MakeConfetti(world, panel, {0, 500})->burstOnEnable = true;
  panel->SetActive(false);
}

void BuildPopUps(World& world, SceneObject* canvas, ControlUI& ui, LanguageManager& lang) {
  PopUp download = MakePopUp(world, canvas, "DownloadPopUp", "No wifi: download the pictures with mobile data?",
                             "@checkmark", "@close", Palette::Orange, "gallery");
  OnTap(download.yes, [&ui] { ui.AcceptWifiDownload(); });
  OnTap(download.no, [&ui] { ui.DeclineWifiDownload(); });
  ui.downloadPopUp = download.root;
  lang.download = download.message;

  PopUp connect = MakePopUp(world, canvas, "ConnectPopUp", "Connect to the internet to get more pictures.",
                            "@checkmark", {}, Palette::Pink, "close");
  OnTap(connect.yes, [&ui] { ui.CloseConnectPopUp(); })->cancels = true;
  ui.connectPopUp = connect.root;
  lang.connectInternet1 = connect.message;

  PopUp connectInGame = MakePopUp(world, canvas, "ConnectPopUpInGame", "Connect to the internet to use this help.",
                                  "@checkmark", {}, Palette::Pink, "close");
  OnTap(connectInGame.yes, [&ui] { ui.CloseConnectPopUp(); })->cancels = true;
  ui.connectPopUpInGame = connectInGame.root;
  lang.connectInternet2 = connectInGame.message;

  PopUp tutorial = MakePopUp(world, canvas, "TutorialAlert", "Open the menu below to sort the pieces.", "@checkmark",
                             "@next", Palette::SkyDeep, "hint");
  OnTap(tutorial.yes, [&ui] { ui.CloseTutorialAlert(); })->cancels = true;
  OnTap(tutorial.no, [&ui] { ui.CloseTutorialAlertAbriendoMenuInGame(); });
  tutorial.no->GetComponent<Image>()->color = Palette::Purple;
  // The arrow points down at the drawer it opens.
  tutorial.no->GetTransform().Find("Icon")->SetLocalEulerAngles({0, 0, -90});
  ui.tutorialAlert = tutorial.root;
  lang.tutorialAlert = tutorial.message;

  // Leaving a puzzle: kept to continue later, or abandoned; the cross stays in play.
  PopUp sure = MakePopUp(world, canvas, "SeguroMenu", "Leave this puzzle? You can continue it later from the pictures.",
                         "CONTINUE LATER", "ABANDON", Palette::Orange, "home");
  OnTap(sure.yes, [&ui] { ui.ContinueLater(); });
  OnTap(sure.no, [&ui] { ui.VolverDesdePuzzle(true); });
  sure.no->GetComponent<Image>()->color = Palette::Pink;
  SceneObject* stay = MakeIconButton(world, &sure.root->GetTransform().Find("Window")->Object(), "Cancel",
                                     {-40, -40}, 110, Palette::Locked, "close", kTopRight);
  OnTap(stay, [&ui] { ui.VolverDesdePuzzle(false); })->cancels = true;
  ui.seguroMenu = sure.root;
  lang.leavePuzzle = sure.message;
  lang.continueLater = ButtonLabel(sure.yes);
  lang.abandon = ButtonLabel(sure.no);
}

// The strips over the table in play: the banner and the in-game menu's handle (its drawer too while it
// is open); nothing lies over the top of the window.
ScreenStrips InGameStrips(const Canvas& canvas, const ControlUI& ui) {
  const float menu = kHandleTop + (ui.menuInGameEnabled ? kDrawerHeight : 0);
  return {0, (BannerSlot::Of(canvas.GetWorld()).Height() + menu) * canvas.ScaleFactor()};
}

// The table the player reaches in play.
Rect InGameFreeTable(World& world, const Canvas& canvas, const ControlUI& ui) {
  const Camera* cam = Camera::Main(world);
  return cam ? FreeTableRect(*cam, world.ScreenSize(), InGameStrips(canvas, ui)) : Rect{};
}

// FIT: the board and every piece in view between the strips.
void FitTable(TableCamera& view, const ControlUI& ui, const SceneObject* board) {
  Rect all{};
  bool any = false;
  for (const SceneObject* shown : {board, static_cast<const SceneObject*>(ui.newPuzzle.Get())}) {
    if (!shown) continue;
    if (const std::optional<Rect> box = DrawnRect(*shown)) {
      all = any ? UnionRect(all, *box) : *box;
      any = true;
    }
  }
  if (any) view.Fit(all.Center(), {all.width, all.height});
}

// Straight into play: the picture from the downloader (built in, or cached by an earlier run), then the same
// operations the panels' buttons call.
class JigsawQuickStart final : public Component {
  JIG_COMPONENT(JigsawQuickStart)

 public:
  void Describe(Inspector& in) override {
    in.Field("difficulty", difficulty);
    in.Field("picture", picture);
  }
  void OnUpdate() override {
    // Frame 2: the controller, the downloader and the language table have started. Frame 3: the
    // created puzzle has recorded its solved positions, so the scatter may begin.
    ++frames;
    auto* ui = Object().GetComponent<ControlUI>();
    auto* downloader = Object().GetComponent<ImageDownloadScript>();
    if (!ui || !downloader) {
      SetEnabled(false);
      return;
    }
    if (frames == 2) {
      if (!downloader->PictureForPlay(picture)) {
        Log::Error("Picture " + std::to_string(picture) + " cannot be loaded; staying on the menu");
        SetEnabled(false);
        return;
      }
      ui->SelectImage(picture);
      ui->IniciarPuzzle(difficulty);
    } else if (frames == 3) {
      ui->StartPuzzle();
      SetEnabled(false);
    }
  }

  int difficulty = 0;
  int picture = 0;

 private:
  int frames = 0;
};

// --resume of a classic puzzle: its picture (built in, or cached when the save was made), then the
// pack list's "continue" on it.
class ClassicResumeStart final : public Component {
  JIG_COMPONENT(ClassicResumeStart)

 public:
  void Describe(Inspector& in) override { in.Field("picture", picture); }
  void OnUpdate() override {
    // Frame 2: the controller, the downloader and the saver have started.
    if (++frames < 2) return;
    SetEnabled(false);
    auto* ui = Object().GetComponent<ControlUI>();
    auto* downloader = Object().GetComponent<ImageDownloadScript>();
    if (!ui || !downloader) return;
    if (!downloader->PictureForPlay(picture) || !ui->ContinuePuzzle(picture)) {
      Log::Error("The puzzle of picture " + std::to_string(picture) + " cannot be continued; staying on the menu");
      Notices::Of(GetWorld()).Post("The puzzle in progress cannot be continued: its picture is not available.");
    }
  }

  int picture = 0;

 private:
  int frames = 0;
};

// A daily puzzle (DailyPlay): its built-in picture, then its save continued, or the day's puzzle
// started as the panels' buttons would; the scatter is seeded with the day's cut.
class DailyJigsawStart final : public Component {
  JIG_COMPONENT(DailyJigsawStart)

 public:
  void Describe(Inspector& in) override { in.ReadOnly("frames", frames); }
  void OnUpdate() override {
    // As the quick start: frame 2 the panels have started, frame 3 the puzzle knows its layout.
    ++frames;
    auto* ui = Object().GetComponent<ControlUI>();
    auto* downloader = Object().GetComponent<ImageDownloadScript>();
    const DailyPuzzle* daily = ui ? ui->Daily() : nullptr;
    if (!ui || !downloader || !daily) {
      SetEnabled(false);
      return;
    }
    if (frames == 2) {
      if (!downloader->PictureForPlay(daily->picture)) {
        Log::Error("The daily's picture " + std::to_string(daily->picture) + " cannot be loaded");
        Notices::Of(GetWorld()).Post(LevelCore::kLevelNotBuiltNotice);
        SetEnabled(false);
        return;
      }
      if (ui->tableSaver && ui->tableSaver->HasSave(daily->picture) && ui->ContinuePuzzle(daily->picture)) {
        SetEnabled(false);
        return;
      }
      ui->SelectImage(daily->picture);
      ui->IniciarPuzzle(daily->difficulty);
    } else if (frames == 3) {
      ui->StartPuzzle();
      SetEnabled(false);
    }
  }

 private:
  int frames = 0;
};

// `--resume` continues the puzzle played last: an own-photo one, or a classic one (played here with
// its picture list). None: the own-photo scene says there is nothing to continue.
void ResumeDaily(World& world, int day) {
  const std::vector<BuiltInPicture> pictures = BuiltInPictures(world);
  const std::optional<DailyPuzzle> daily = DailyPuzzle::For(day, static_cast<int>(pictures.size()));
  if (daily && daily->game == DailyGame::Jigsaw) {
    DailyPlay::Of(world).Start(*daily, pictures[static_cast<size_t>(daily->picture)]);
  }
}

std::optional<LastPlayedPuzzle> LastClassicPuzzle(World& world) {
  const LaunchRequest& launch = LaunchRequest::Of(world);
  const EngineContext* ctx = world.FindService<EngineContext>();
  if (!launch.photoResume || launch.photoResumeId != 0 || !ctx || ctx->dataDir.empty()) return std::nullopt;
  std::optional<LastPlayedPuzzle> last = PeekLastPlayed(std::filesystem::path(ctx->dataDir) / kPhotoSaveFile);
  if (!last || !last->classic) return std::nullopt;
  return last;
}

}  // namespace

void BuildJigsawScene(World& world) {
  ApplyHighContrastMarks(world);
  std::optional<LastPlayedPuzzle> resumeClassic = LastClassicPuzzle(world);
  LaunchRequest& request = LaunchRequest::Of(world);
  // The puzzle played last was a daily: it is continued as that day's daily.
  const std::optional<int> day =
      resumeClassic ? ClassicTableSaver::DailyOfSource(resumeClassic->source) : std::nullopt;
  if (day) {
    ResumeDaily(world, *day);
    request.ClearPhoto();
    resumeClassic.reset();
  }
  if (resumeClassic) {
    request.ClearPhoto();
    if (request.pictureListUrl.empty()) request.pictureListUrl = resumeClassic->source;
  }
  // Own-photo puzzles have a table and panels of their own.
  if (request.WantsPhoto()) return BuildJigsawPhotoScene(world);

  const JigsawTable table = BuildJigsawTable(world);

  SceneObject* controller = world.CreateObject("Controller");
  auto* ui = controller->AddComponent<ControlUI>();
  auto* downloader = controller->AddComponent<ImageDownloadScript>();
  auto* lang = controller->AddComponent<LanguageManager>();
  auto* move = controller->AddComponent<MovePieces>();
  controller->AddComponent<TableHistory>();
  controller->AddComponent<PieceFocus>();
  auto* saver = controller->AddComponent<ClassicTableSaver>();
  saver->controlUI = ui;
  saver->movePieces = move;
  ui->tableSaver = saver;
  auto* view = table.camera->AddComponent<TableCamera>();
  view->movePieces = move;
  view->homePosition = jigsaw_layout::kCameraPosition;
  view->homeOrthographicSize = jigsaw_layout::kCameraOrthographicSize;
  view->maxOrthographicSize = 4 * jigsaw_layout::kCameraOrthographicSize;
  ui->tableCamera = view;
  ui->tableBoard = table.board;
  ui->boardAspect = jigsaw_layout::kBoardSize.x / jigsaw_layout::kBoardSize.y;
  downloader->Configure();

  for (SceneObject* prefab : table.templates) ui->prefabsPuzzle.push_back(prefab);
  ui->backgroundHelp = table.backgroundHelp;
  if (table.backgroundHelp) {
    // The controller's help picture has its pivot at the lower-left corner: that corner goes on the
    // board's lower-left corner, and the drawing size stretches it over the board.
    table.backgroundHelp->GetTransform().SetLocalPosition(
        {-jigsaw_layout::kBoardSize.x * 0.5f, -jigsaw_layout::kBoardSize.y * 0.5f, jigsaw_layout::kHelpDepth});
  }

  ui->clickSFX = AddSound(world, controller, "ClickSFX", "click.wav");
  ui->errorSFX = AddSound(world, controller, "ErrorSFX", "error.wav");
  ui->desplegarSFX = AddSound(world, controller, "DesplegarSFX", "unfold.wav");
  ui->barajarSFX = AddSound(world, controller, "BarajarSFX", "shuffle.wav");
  ui->completeSFX = AddSound(world, controller, "CompleteSFX", "complete.wav");
  ui->fixFondoSFX = AddSound(world, controller, "FixFondoSFX", "settle.wav", 0.8f);
  ui->fixGrupoSFX = AddSound(world, controller, "FixGrupoSFX", "snap.wav", 0.8f);

  if (const EngineContext* ctx = world.FindService<EngineContext>(); ctx && ctx->assets) {
    lang->languageSheetCSV = ctx->assets->LoadText("Text/languages.txt");
  }

  SceneObject* canvas = MakeCanvas(world, "Canvas");
  BuildMainPanel(world, canvas, *ui, *lang);
  BuildSelectionPanel(world, canvas, *ui, *lang);
  BuildPreGamePanel(world, canvas, *ui, *lang);
  BuildInGamePanel(world, canvas, *ui, *lang);
  BuildCompletePanel(world, canvas, *ui, *lang);
  BuildPopUps(world, canvas, *ui, *lang);
  BuildPhotoLibrary(world, canvas, ui->panelMain.Get());

  const Ref<Canvas> screen = canvas->GetComponent<Canvas>();
  view->strips = [screen, ui = Ref<ControlUI>(ui)] { return screen && ui ? InGameStrips(*screen, *ui) : ScreenStrips{}; };
  move->freeTable = [&world, screen, ui = Ref<ControlUI>(ui)] {
    return screen && ui ? InGameFreeTable(world, *screen, *ui) : Rect{};
  };
  // After a resize nothing is left out of reach: the board and every piece back in view.
  view->onScreenResized = [ui = Ref<ControlUI>(ui), view = Ref<TableCamera>(view), board = Ref<SceneObject>(table.board)] {
    if (ui && view && ui->newPuzzle && ui->panelInGame && ui->panelInGame->ActiveSelf()) {
      FitTable(*view, *ui, board.Get());
    }
  };
  if (Transform* fit = canvas->GetTransform().Find("InGameArea/PanelInGame/FitButton")) {
    OnTap(&fit->Object(), [ui = Ref<ControlUI>(ui), view = Ref<TableCamera>(view), board = Ref<SceneObject>(table.board)] {
      if (ui && view) FitTable(*view, *ui, board.Get());
    });
  }

  for (LoadingSpinner* spinner : canvas->GetComponentsInChildren<LoadingSpinner>(true))
    spinner->downloader = downloader;

  ui->onDailySolved = [&world](const DailyPuzzle& daily) {
    return CreditDailySolve(daily, DailyPlay::Of(world).picture);
  };
  const LaunchRequest& launch = LaunchRequest::Of(world);
  if (DailyPlay::Of(world).Playing(DailyGame::Jigsaw)) {
    controller->AddComponent<DailyJigsawStart>();
  } else if (launch.jigsawDifficulty) {
    auto* quick = controller->AddComponent<JigsawQuickStart>();
    quick->difficulty = ClampDifficulty(*launch.jigsawDifficulty);
    quick->picture = std::max(0, launch.jigsawPicture);
  } else if (resumeClassic) {
    controller->AddComponent<ClassicResumeStart>()->picture = resumeClassic->picture;
  }
}

}  // namespace jig
