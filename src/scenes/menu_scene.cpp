/*
 * Builds the main menu as a tree of UI objects under one canvas, and connects the components that
 * drive it once it is up. BuildMenuScene is the entry point: it adds backdrop, header, doors and
 * level list, then the windows that open over them. The builders set geometry, starting looks and
 * placeholder captions, and pass pointers to the texts, images and buttons to UIManager,
 * LevelsManager, LevelButton, LevelPanel and StatsPanel. Order matters twice: the level list must
 * exist before it gets its panel, and the header and doors before their buttons are looked up by
 * name.
 */
#include "scenes/menu_scene.h"

#include <array>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/translations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/photo/photo_grid.h"
#include "jigsaw/table/difficulty.h"
#include "progress/level_button.h"
#include "progress/level_panel.h"
#include "progress/levels_manager.h"
#include "progress/stats_panel.h"
#include "progress/ui_manager.h"
#include "progress/user_data.h"
#include "scenes/scene_builders.h"
#include "scenes/daily_window.h"
#include "scenes/shop_windows.h"
#include "scenes/ui_kit.h"
#include "services/banner_inset.h"
#include "services/banner_slot.h"
#include "shared/daily_play.h"
#include "shared/daily_record.h"
#include "shared/local_day.h"
#include "shared/play_stats.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

// The ad banner takes the bottom strip of the screen (150 reference pixels) once one fills: nothing of
// the menu goes below 1750 from the top but the level list, which reaches down while there is none.
constexpr Vec2 kCentre{0.5f, 0.5f};

// Level list geometry (reference pixels).
constexpr Vec2 kLevelButtonSize{164, 184};
// Distance between the centres of neighbouring buttons, not the gap between them. With 164 x 184
// buttons it leaves 184 - 164 = 20 pixels between columns and 206 - 184 = 22 between rows, so a
// larger button needs a larger pitch.
constexpr Vec2 kLevelPitch{184, 206};
// Counted twice in the height of the scrolled content, so there is spare room under the last row
// as well as over the first.
constexpr float kListTopPadding = 24;

// Tints for the sprites the managers receive for an open button. Locked buttons start on a sprite
// tinted with Palette::Locked instead.
constexpr Color kOpenLevel = Palette::SkyDeep;
constexpr Color kOpenDifficulty = Palette::Green;

// Shorthand for MakeLabel with centred text. The position counts from the anchor, which is the
// parent's centre unless a caller passes another, so a y below zero lies under the middle of a
// button but under the top edge when kTop is given.
Text* Label(World& world, SceneObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
            int fontSize, Color color, Vec2 anchor = kCentre) {
  return MakeLabel(world, parent, std::move(name), std::move(text), position, size, fontSize, color,
                   TextAnchor::MiddleCenter, anchor);
}

// A square picture that is no pointer target, since the icons here sit on top of buttons or serve
// as decoration. A caller that wants a tap on the picture itself has to switch raycastTarget back
// on through the returned Image.
Image* Icon(World& world, SceneObject* parent, std::string name, const std::string& sprite, Vec2 position, float side,
            Color color = Color::White(), Vec2 anchor = kCentre) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, {side, side}, anchor);
  Image* image = AddImage(*o, UiSprite(world, sprite), color);
  image->raycastTarget = false;
  return image;
}

// Faint pieces and stars drifting behind the menu: the screen reads as a puzzle game at a glance.
void BuildDecor(World& world, SceneObject* canvas) {
  // Built straight after the backdrop and before the header, so these shapes come earlier among
  // the canvas's children than anything the player reads or presses.
  SceneObject* decor = MakeFill(world, canvas, "Decor");
  struct Spot {
    const char* sprite;
    Vec2 at;
    float side, degrees, alpha;
  };
  // Positions count from the top left corner because of the {0, 1} anchor passed below, so x grows
  // to the right and y is negative going down: {110, -360} is 110 in from the left and 360 down.
  // The array size is written out, so adding a tenth shape means changing the 9 too.
  const std::array<Spot, 9> spots{{
      {"puzzle_piece", {110, -360}, 150, -18, 0.35f},
      {"puzzle_piece", {975, -300}, 120, 24, 0.30f},
      {"star", {930, -560}, 70, 12, 0.45f},
      {"star", {150, -600}, 54, -20, 0.40f},
      {"puzzle_piece", {60, -1030}, 110, 35, 0.22f},
      {"star", {1030, -1120}, 60, 8, 0.30f},
      {"puzzle_piece", {1010, -1700}, 140, -30, 0.22f},
      {"star", {70, -1560}, 64, 16, 0.30f},
      {"puzzle_piece", {120, -1840}, 120, 12, 0.20f},
  }};
  // The alpha goes into a white tint, which fades the sprite and leaves its own colours alone. The
  // tilt is applied to the finished object, since Icon takes no angle.
  for (const Spot& s : spots) {
    Image* image = Icon(world, decor, "Deco", s.sprite, s.at, s.side, Color{1, 1, 1, s.alpha}, {0, 1});
    image->Object().GetTransform().SetLocalEulerAngles({0, 0, s.degrees});
  }
}

// A white pill with an icon on its left and a count (stars, coins).
Text* CountPill(World& world, SceneObject* parent, std::string name, Vec2 position, const std::string& icon,
                Color iconColor, std::string count) {
  // The icon and the count share the 300 pixel width: the icon is 84 wide around -108 and so ends
  // at -66, where the count's box, 200 wide around 34, begins. Widening either one makes them
  // overlap.
  SceneObject* pill = MakeRect(world, parent, std::move(name), position, {300, 96}, kTop);
  AddImage(*pill, UiSprite(world, "pill"), Color{1, 1, 1, 0.92f});
  Icon(world, pill, "Icon", icon, {-108, 2}, 84, iconColor);
  Text* text =
      MakeLabel(world, pill, "Count", std::move(count), {34, 0}, {200, 80}, 50, Palette::Ink, TextAnchor::MiddleCenter);
  // Just the count is returned, because it is the part that changes later; the pill and icon stay
  // as built.
  return text;
}

// Finds a Text below an object by path and gives null when the path leads nowhere. BuildHeader
// uses it to reach the caption that MakeButton created, so it depends on that child being called
// "Label".
Text* ChildText(SceneObject* object, std::string_view path) {
  Transform* child = object->GetTransform().Find(path);
  return child ? child->Object().GetComponent<Text>() : nullptr;
}

// DAILY beside the play button: a little calendar page showing today's day of the month.
void BuildDailyButton(World& world, SceneObject* header) {
  // Made without a caption of its own, since the page and the label below fill its face. It is 250
  // wide around x 345 and starts at 220, 40 pixels right of the play button, which ends at -125 +
  // 305 = 180.
  SceneObject* daily =
      MakeButton(world, header, "DailyButton", {345, -518}, {250, 190}, Palette::Orange, {}, 64, {}, kTop);
  SceneObject* page = MakeRect(world, daily, "Page", {0, 28}, {104, 96});
  AddImage(*page, UiSprite(world, "button_rounded"), Color::White())->raycastTarget = false;
  SceneObject* band = MakeRect(world, page, "Band", {0, -12}, {104, 26}, kTop);
  AddImage(*band, nullptr, Palette::Pink)->raycastTarget = false;
  // The day number is read once while the menu is built. A menu left open past midnight keeps the
  // old number until the scene is built again.
  Label(world, page, "Day", std::to_string(LocalDay::DayOfMonth(LocalDay::Today())), {0, -10}, {100, 60}, 46,
        Palette::Ink);
  Text* text = Label(world, daily, "Label", "", {0, -54}, {240, 50}, 36, Color::White());
  Localize(text, "daily");
  text->shadow = true;
  text->shadowColor = Color{0, 0, 0, 0.25f};
  // Today's daily solved: a tick on the corner of the page.
  SceneObject* solved = MakeRect(world, daily, "Solved", {-10, -10}, {70, 70}, {1, 1});
  AddImage(*solved, UiSprite(world, "circle_button"), Palette::Green)->raycastTarget = false;
  Icon(world, solved, "Tick", "checkmark", {0, 2}, 40);
  // Also decided once, at build time. The tick is created either way and merely hidden while
  // today's record is anything but Solved, so it follows a solved daily the next time the menu is
  // built.
  solved->SetActive(DailyRecord(UserData::BoundStore()).StateOf(LocalDay::Today()) == DailyState::Solved);
}

// Puts UIManager on the header itself and fills its fields while the pieces are made: both counts,
// the play button and its caption. The numbers written here are starting values for those texts.
void BuildHeader(World& world, SceneObject* canvas) {
  SceneObject* header = MakeFill(world, canvas, "Header");
  auto* manager = header->AddComponent<UIManager>();

  // The two pills mirror each other at 350 left and right of the middle, 80 below the top edge.
  manager->levelsStarsCount = CountPill(world, header, "StarsPill", {-350, -80}, "star", Palette::Gold, "0/90");
  manager->coinsText = CountPill(world, header, "CoinsPill", {350, -80}, "coin", Color::White(), "0");

  Text* title = Label(world, header, "Title", "JIGSWAP", {0, -250}, {1000, 180}, 140, Color::White(), kTop);
  WhiteTitle(title, Palette::Purple);
  SceneObject* tag = MakeRect(world, header, "Tagline", {0, -362}, {600, 68}, kTop);
  AddImage(*tag, UiSprite(world, "pill"), Palette::Pink);
  Text* tagText =
      AddLabel(world, MakeFill(world, tag, "Text"), "SWAP \xE2\x80\xA2 SOLVE \xE2\x80\xA2 COLLECT", 32, Color::White());
  Localize(tagText, "menuTagline");
  tagText->shadow = true;
  tagText->shadowColor = Color{0, 0, 0, 0.2f};

  // Credits: a small round "i" beside the tagline.
  SceneObject* credits = MakeRect(world, header, "CreditsButton", {410, -362}, {96, 96}, kTop);
  AddImage(*credits, UiSprite(world, "circle_button"), Palette::SkyDeep);
  // This button is assembled by hand rather than by MakeButton, so it needs its own Button
  // component. It gets no listener here; BuildMenuScene finds it by name and ties it to the
  // credits window.
  credits->AddComponent<Button>()->transition = ButtonTransition::Scale;
  AddLabel(world, MakeFill(world, credits, "Label", {0, 6}, {0, 0}), "i", 56, Color::White());

  SceneObject* play =
      MakeButton(world, header, "PlayButton", {-125, -518}, {610, 190}, Palette::Green, "LEVEL 1", 80, "play", kTop);
  BuildDailyButton(world, header);
  manager->platBtn = play->GetComponent<Button>();
  manager->playBtnText = ChildText(play, "Label");
  // The caption takes its wording from the "levelTitle" text with the level number as argument,
  // replacing the "LEVEL 1" the button was made with.
  Localize(manager->playBtnText, "levelTitle", {"1"});
}

// A door to another screen: a square-ish card with a big icon over its name.
SceneObject* DoorButton(World& world, SceneObject* parent, std::string name, Vec2 position, Color color,
                        const std::string& icon, std::string key) {
  // Made without a caption because the icon takes the upper part of the face and the localized
  // name the lower. The button is returned so that a caller can add a badge or a listener.
  SceneObject* door = MakeButton(world, parent, std::move(name), position, {235, 180}, color);
  Icon(world, door, "Icon", icon, {0, 26}, 96);
  Text* text = Label(world, door, "Label", "", {0, -52}, {225, 50}, 34, Color::White());
  Localize(text, std::move(key));
  text->shadow = true;
  text->shadowColor = Color{0, 0, 0, 0.25f};
  return door;
}

// The frames shop, the picture collections and the classic jigsaw. Their windows are wired by the
// screens that own them; until then the doors only press.
void BuildDoors(World& world, SceneObject* canvas) {
  // Four doors at x -378, -126, 126 and 378 are 252 apart; at 235 wide each leaves 17 pixels to
  // the next. A fifth would need new positions and widths to fit the 1000 pixel strip.
  SceneObject* doors = MakeRect(world, canvas, "Doors", {0, -762}, {1000, 180}, kTop);
  DoorButton(world, doors, "FramesButton", {-378, 0}, Palette::Orange, "shop", "menuFrames");
  DoorButton(world, doors, "CollectionsButton", {-126, 0}, Palette::Purple, "gallery", "menuPictures");
  SceneObject* jigsaw = DoorButton(world, doors, "JigsawButton", {126, 0}, Palette::Pink, "puzzle_piece", "menuJigsaw");
  DoorButton(world, doors, "StatsButton", {378, 0}, Palette::SkyDeep, "star", "stats");
  // A little "classic" flag marks the second game.
  SceneObject* flag = MakeRect(world, jigsaw, "Badge", {60, 84}, {150, 50});
  AddImage(*flag, UiSprite(world, "pill"), Palette::Gold)->raycastTarget = false;
  Localize(AddLabel(world, MakeFill(world, flag, "Text"), "", 24, Color::White()), "menuClassic");
  // The jigsaw door changes scene instead of opening a window, so it is wired here and not in
  // BuildMenuScene. The listener holds a reference to world, which must outlive the button.
  jigsaw->GetComponent<Button>()->onClick.AddListener([&world] { world.LoadScene(kJigsawScene); });
}

// One level button: locked until the level list opens it (grey with a lock); open, it shows its
// number over its record in stars.
void BuildLevelButton(World& world, SceneObject* content, int level, SpritePtr lockedSprite, Vec2 position) {
  // The level counts from 0 in code and from 1 on screen: level 0 becomes the object "Level1" with
  // the number 1.
  SceneObject* o = MakeRect(world, content, "Level" + std::to_string(level + 1), position, kLevelButtonSize, kTop);
  AddImage(*o, lockedSprite);
  auto* button = o->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;
  // LevelButton gets pointers to the parts that change with the level's state. Everything starts
  // in the locked look: lock shown, number, stars and medals hidden, so a level that is never
  // opened needs no further work.
  auto* look = o->AddComponent<LevelButton>();

  Image* lock = Icon(world, o, "Lock", "lock", {0, 8}, 84, Color{1, 1, 1, 0.9f});
  look->lockIcon = &lock->Object();

  Text* number = Label(world, o, "Number", std::to_string(level + 1), {0, 24}, {150, 90}, 72, Color::White());
  number->shadow = true;
  number->shadowColor = Color{0, 0, 0, 0.25f};
  number->Object().SetActive(false);
  look->numberText = number;

  SceneObject* stars = MakeRect(world, o, "Stars", {0, -52}, {150, 44});
  // Both star sprites are handed over so that a star can be switched between filled and outline
  // later; the images themselves start as outlines.
  look->starFilled = UiSprite(world, "star");
  look->starEmpty = UiSprite(world, "star_outline");
  for (int i = 0; i < 3; ++i) {
    const Vec2 at{(i - 1) * 44.0f, i == 1 ? 6.0f : 0};  // the middle star sits a little higher
    Image* star = Icon(world, stars, "Star" + std::to_string(i + 1), "star_outline", at, 42, Palette::Gold);
    // Added from left to right, at x -44, 0 and 44, so index 0 of the list is the leftmost star.
    // The medals below follow the same order.
    look->stars.push_back(star);
    star->Object().SetActive(false);
  }
  // The best rating against par, small over the number; hidden until the level is rated.
  for (int i = 0; i < 3; ++i) {
    // Medals are 32 wide and 34 apart, which leaves 2 pixels between them.
    Image* medal = MakeMedal(world, o, "Medal" + std::to_string(i + 1), {(i - 1) * 34.0f, 70}, 32);
    look->medals.push_back(medal);
    medal->Object().SetActive(false);
  }
}

// What the marks of a level button mean: stars for the difficulties won, medals for the best score.
void BuildLevelLegend(World& world, SceneObject* panel) {
  // Anchored to the panel's foot, 56 high around 38, so it covers the strip from 10 to 66 above
  // the edge. It belongs to the panel and not to the scrolled content, so it stays in place while
  // the levels move.
  SceneObject* legend = MakeRect(world, panel, "Legend", {0, 38}, {940, 56}, {0.5f, 0});
  Icon(world, legend, "Star", "star", {-430, 0}, 40, Palette::Gold);
  Text* stars = MakeLabel(world, legend, "StarsText", "",
                          {-195, 0}, {420, 50}, 30, Palette::InkSoft);
  stars->alignment = TextAnchor::MiddleLeft;
  Localize(stars, "legendStars");
  MakeMedal(world, legend, "Medal", {40, 0}, 42);
  Text* medals = MakeLabel(world, legend, "MedalsText", "",
                           {275, 0}, {420, 50}, 30, Palette::InkSoft);
  medals->alignment = TextAnchor::MiddleLeft;
  Localize(medals, "legendMedals");
}

// Builds the panel, the clipping viewport and the scrolled content, then one button per level, and
// returns the manager without its panel. The caller has to set that field, as BuildMenuScene does.
LevelsManager* BuildLevelList(World& world, SceneObject* canvas) {
  // Hangs from its top edge down to just above the banner's slot (to the screen's foot without one).
  SceneObject* panel = MakeRect(world, canvas, "Levels", {0, -922.5f}, {1000, 825}, kTop);
  panel->GetComponent<UiRect>()->pivot = {0.5f, 1};
  // On the 1920 high layout the panel ends at 922.5 + 825 = 1747.5, which leaves 172.5 below it.
  // Taking off the banner's height gives the gap kept above the slot, so a change to the panel's
  // position or height must be repeated in this sum.
  BannerInset::Attach(*panel, BannerInset::Keep::Height, 1920 - 922.5f - 825 - BannerSlot::kHeight);
  AddImage(*panel, UiSprite(world, "panel_rounded"), Color{1, 1, 1, 0.82f});
  SceneObject* ribbon = MakeRect(world, panel, "Title", {0, 0}, {420, 96}, kTop);
  AddImage(*ribbon, UiSprite(world, "pill"), Palette::Purple);
  Text* title = AddLabel(world, MakeFill(world, ribbon, "Text"), "", 50, Color::White());
  Localize(title, "menuLevels");
  title->shadow = true;
  title->shadowColor = Color{0, 0, 0, 0.25f};

  SceneObject* viewport = MakeFill(world, panel, "Viewport", {20, 76}, {20, 70});
  viewport->AddComponent<RectMask>();
  AddImage(*viewport, nullptr, Color::Clear());  // catches drags between the buttons
  auto* scroll = viewport->AddComponent<ScrollView>();

  // Integer division rounded up, so a last row that is not full still counts. If there were 30
  // levels in 4 columns, (30 + 3) / 4 gives 8 rows where plain division would give 7 and cut off
  // the last two levels.
  const int rows = (UserData::kLevelCount + menu::kLevelColumns - 1) / menu::kLevelColumns;
  SceneObject* content = CreateUiObject(world, "Content", viewport);
  UiRect* rect = content->GetComponent<UiRect>();
  // Both anchors lie on the viewport's top edge and span its width, and the pivot is at the top
  // too. The content therefore starts at the first row and grows downward, and a sizeDelta x of 0
  // means exactly as wide as the viewport.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, 0};
  // The last row's pitch includes a gap of 22 with no row after it, so with the bottom padding of
  // 24 the list ends 46 pixels below the last button.
  rect->sizeDelta = {0, rows * kLevelPitch.y + 2 * kListTopPadding};
  scroll->content = rect;
  scroll->movementType = ScrollMovement::Elastic;

  // Tinted once and shared by all the level buttons.
  const SpritePtr locked = TintedUiSprite(world, "button_rounded", Palette::Locked);
  for (int level = 0; level < UserData::kLevelCount; ++level) {
    const int column = level % menu::kLevelColumns;
    const int row = level / menu::kLevelColumns;
    // Columns are centred on the content: half of (columns - 1) is taken off, so the outer columns
    // lie equally far from the middle. Vertically the position is a button's centre, hence the
    // half height: row 0 is at -24 - 92 = -116 and row 1 at -322.
    const Vec2 at{(column - (menu::kLevelColumns - 1) * 0.5f) * kLevelPitch.x,
                  -kListTopPadding - kLevelButtonSize.y * 0.5f - row * kLevelPitch.y};
    BuildLevelButton(world, content, level, locked, at);
  }
  BuildLevelLegend(world, panel);
  // The manager sits on the content, whose children at this point are the level buttons alone, in
  // level order.
  auto* manager = content->AddComponent<LevelsManager>();
  manager->activeSprite = TintedUiSprite(world, "button_rounded", kOpenLevel);
  return manager;
}

// A difficulty button: child 0 is the open face (name, grid and stars), child 1 the locked face.
Button* BuildDifficultyButton(World& world, SceneObject* window, int index, SpritePtr lockedSprite, Vec2 position) {
  // The jigsaw's own difficulty names (rows easy, med, hard) serve the swap puzzle's three.
  static constexpr std::array<const char*, 3> kNames{"easy", "med", "hard"};
  // Used for the caption only; changing a number here does not change how many pieces a level has.
  static constexpr std::array<int, 3> kPieces{6, 12, 20};
  SceneObject* o = MakeRect(world, window, "Difficulty" + std::to_string(index + 1), position, {700, 170});
  AddImage(*o, lockedSprite);
  auto* button = o->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;

  // Must be created before the "Locked" face, since the child order tells the two faces apart.
  // Both faces fill the button and overlap, so one of them has to be hidden at any time.
  SceneObject* open = MakeFill(world, o, "Open");
  Text* name = Label(world, open, "Name", "", {-90, 22}, {420, 80}, 62, Color::White());
  Localize(name, kNames[index]);
  name->alignment = TextAnchor::MiddleLeft;
  name->shadow = true;
  name->shadowColor = Color{0, 0, 0, 0.25f};
  Text* grid = Label(world, open, "Grid", "", {-90, -40}, {420, 50}, 34, Color{1, 1, 1, 0.9f});
  LocalizeCount(grid, "piecesCount", kPieces[index]);
  grid->alignment = TextAnchor::MiddleLeft;
  for (int s = 0; s <= index; ++s) {
    // The row of stars is centred on x 220 whatever its length, and the button at index has index
    // + 1 of them. Index 1 gives 220 - 29 = 191 and 249; index 2 gives 162, 220 and 278.
    Icon(world, open, "Star" + std::to_string(s + 1), "star", {220.0f + (s - index * 0.5f) * 58, 0}, 62, Palette::Gold);
  }

  SceneObject* closed = MakeFill(world, o, "Locked");
  Icon(world, closed, "Lock", "lock", {-250, 4}, 90, Color{1, 1, 1, 0.9f});
  Text* lockedName = Label(world, closed, "Name", "", {30, 22}, {420, 80}, 56, Color{1, 1, 1, 0.95f});
  Localize(lockedName, kNames[index]);
  lockedName->alignment = TextAnchor::MiddleLeft;
  Text* hint = Label(world, closed, "Hint", "", {30, -40}, {420, 50}, 30, Color{1, 1, 1, 0.85f});
  Localize(hint, "levelLocked");
  hint->alignment = TextAnchor::MiddleLeft;
  // A new button shows its open face over the locked sprite. That mixed state is for the panel to
  // settle, which holds the buttons and both sprites.
  closed->SetActive(false);
  return button;
}

// The component goes on the full-screen root and the window hangs below it, so switching the root
// off hides the shade along with the window.
LevelPanel* BuildLevelPanel(World& world, SceneObject* canvas) {
  SceneObject* root = MakeFill(world, canvas, "LevelPanel");
  AddImage(*root, nullptr, Palette::Shade);  // dims the menu and keeps taps off it

  SceneObject* window = MakePanel(world, root, "Window", {0, -40}, {860, 900}, Palette::Cream);
  auto* panel = root->AddComponent<LevelPanel>();
  panel->window = window;

  SceneObject* header = MakeRect(world, window, "Header", {0, 10}, {560, 130}, kTop);
  AddImage(*header, UiSprite(world, "pill"), Palette::Purple);
  Text* title = AddLabel(world, MakeFill(world, header, "Text"), "LEVEL 1", 66, Color::White());
  title->shadow = true;
  title->shadowColor = Color{0, 0, 0, 0.25f};
  panel->titleText = title;
  Localize(title, "levelTitle", {"1"});

  Localize(Label(world, window, "Prompt", "", {0, -160}, {760, 60}, 40, Palette::InkSoft, kTop), "chooseChallenge");

  const SpritePtr locked = TintedUiSprite(world, "button_rounded", Palette::Locked);
  for (int i = 0; i < 3; ++i) {
    // Centres at y 95, -105 and -305: with buttons 170 high, a pitch of 200 leaves 30 between
    // them. The list order is the difficulty order, so index 0 is the easy one.
    panel->playBtns.push_back(BuildDifficultyButton(world, window, i, locked, {0, 95.0f - i * 200}));
  }
  panel->activeSprite = TintedUiSprite(world, "button_rounded", kOpenDifficulty);
  // The same sprite the three buttons were created with, so a button put back to inactive looks as
  // it did at the start.
  panel->inactiveSprite = locked;

  SceneObject* close =
      CancelsOnEscape(MakeIconButton(world, window, "CloseButton", {-30, -30}, 120, Palette::Pink, "close", {1, 1}));
  panel->closeBtn = close->GetComponent<Button>();

  // Starts hidden, because the menu must come up without a window over it.
  root->SetActive(false);
  return panel;
}

// The statistics: one row per game and difficulty, and per piece count of own photos once played.
SceneObject* BuildStatsWindow(World& world, SceneObject* canvas) {
  SceneObject* root = MakeFill(world, canvas, "StatsPanel");
  AddImage(*root, nullptr, Palette::Shade);  // dims the menu and keeps taps off it
  SceneObject* window = MakePanel(world, root, "Window", {0, -60}, {1020, 1500}, Palette::Cream);
  SceneObject* header = MakeRect(world, window, "Header", {0, 10}, {480, 120}, kTop);
  AddImage(*header, UiSprite(world, "pill"), Palette::SkyDeep);
  Text* title = AddLabel(world, MakeFill(world, header, "Text"), "", 62, Color::White());
  Localize(title, "stats");
  title->shadow = true;
  title->shadowColor = Color{0, 0, 0, 0.25f};
  auto* panel = root->AddComponent<StatsPanel>();

  // Column x positions of the name and the seven figures, from the window's left edge.
  static constexpr std::array<float, StatsPanel::kColumns> kX{24, 330, 432, 534, 636, 726, 816, 906};
  // Each column begins where the one before it ends: 24 + 306 = 330, 330 + 102 = 432, and so on to
  // 906 + 100 = 1006 inside the 1020 pixel window. Change a width and every later x has to move.
  // If StatsPanel::kColumns grew past eight, this would still compile and leave the new columns
  // with zero width.
  static constexpr std::array<float, StatsPanel::kColumns> kW{306, 102, 102, 102, 90, 90, 90, 100};
  // Makes one line of the table and returns the row with its cells in column order. The headings
  // and the figures both come from here, which keeps them aligned.
  auto makeRow = [&](const std::string& name, float y, Color color, int fontSize) {
    SceneObject* row = MakeRect(world, window, name, {0, y}, {1020, 56}, kTop);
    std::vector<Text*> cells;
    for (int c = 0; c < StatsPanel::kColumns; ++c) {
      // kX holds left edges while the cell is placed by its centre, so half the width is added:
      // the name column is centred at 24 + 153 = 177.
      SceneObject* cell = MakeRect(world, row, "C" + std::to_string(c), {kX[c] + kW[c] * 0.5f, 0}, {kW[c], 56},
                                   {0, 0.5f});
      Text* text = AddLabel(world, cell, "", fontSize, color, c == 0 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
      cells.push_back(text);
    }
    return std::pair{row, cells};
  };
  const char* heads[StatsPanel::kColumns] = {"", "statsSolved", "statsBest", "statsAverage", "statsBestMoves",
                                             "statsAverageMoves", "statsHelps", "statsStreak"};
  auto [headRow, headCells] = makeRow("Columns", -170, Palette::InkSoft, 19);
  (void)headRow;
  // Starts at 1 because the name column has no heading.
  for (int c = 1; c < StatsPanel::kColumns; ++c) Localize(headCells[c], heads[c]);

  std::vector<StatsPanel::Row> rows;
  auto addRow = [&](PlayLine line, std::string name, bool onlyWhenSolved) {
    // The row is named before it joins the list, so the first is "Row0". All rows are made at y 0;
    // their spacing goes to the panel further down as firstRowY and rowPitch, since rows shown
    // only once solved make the final places depend on the record.
    auto [row, cells] = makeRow("Row" + std::to_string(rows.size()), 0, Palette::Ink, 28);
    StatsPanel::Row r{std::move(line), std::move(name), onlyWhenSolved, row, {}};
    for (Text* t : cells) r.cells.push_back(t);
    rows.push_back(std::move(r));
  };
  const Translations& tr = Translations::Of(world);
  // Row names are joined from translated parts while the window is built and stored as plain
  // strings, unlike the headings, which go through Localize.
  const std::string swap = tr.Get("statsSwap");
  const char* swapKeys[3] = {"easy", "med", "hard"};
  // Swap difficulties count from 1 in PlayStats::SwapLine, hence d - 1 for the text key, while the
  // jigsaw loop below counts from 0 and passes d unchanged.
  for (int d = 1; d <= 3; ++d) addRow(PlayStats::SwapLine(d), swap + " " + tr.Get(swapKeys[d - 1]), false);
  addRow(PlayStats::DailyLine(), tr.Get("daily"), false);
  const std::string jigsaw = tr.Get("statsJigsaw");
  for (int d = 0; d < kDifficultyCount; ++d) {
    addRow(PlayStats::JigsawLine(d), jigsaw + " " + tr.Get(kDifficulties[static_cast<size_t>(d)].textKey), false);
  }
  const std::string photo = tr.Get("statsPhoto");
  // Photo lines are the only ones added with onlyWhenSolved set, so piece counts nobody has played
  // need not fill the table.
  for (const int pieces : kPhotoPieceCounts) addRow(PlayStats::PhotoLine(pieces), photo + " " + std::to_string(pieces), true);
  panel->rows = std::move(rows);
  panel->firstRowY = -240;
  // Rows are 56 high, so a pitch of 66 leaves 10 between them. The first lies 70 below the heading
  // row at -170.
  panel->rowPitch = 66;

  SceneObject* close =
      CancelsOnEscape(MakeIconButton(world, window, "CloseButton", {-30, -30}, 120, Palette::Pink, "close", {1, 1}));
  panel->closeBtn = close->GetComponent<Button>();
  root->SetActive(false);
  return root;
}

}  // namespace

// Later children of the canvas lie over earlier ones, so the windows are built after everything
// they have to cover. Each OpenOnTap pairs a button already in the scene with a window made on the
// spot.
void BuildMenuScene(World& world) {
  DailyPlay::Of(world).End();  // back on the menu, no daily is in play any more
  SceneObject* canvas = MakeCanvas(world);
  SceneObject* backdrop = MakeFill(world, canvas, "Backdrop");
  AddImage(*backdrop, UiSprite(world, "backdrop"))->raycastTarget = false;
  BuildDecor(world, canvas);
  BuildHeader(world, canvas);
  BuildDoors(world, canvas);
  LevelsManager* levels = BuildLevelList(world, canvas);
  // Closes the link between list and panel; the panel could not be passed in earlier because it is
  // built later, to lie above the list.
  levels->panel = BuildLevelPanel(world, canvas);
  // Buttons are found by the names in the menu constants, so renaming one in BuildHeader or
  // BuildDoors means changing its constant as well.
  OpenOnTap(world.FindIncludingInactive(menu::kFramesButton), BuildFramesWindow(world, canvas));
  OpenOnTap(world.FindIncludingInactive(menu::kCollectionsButton), BuildMyPuzzlesWindow(world, canvas));
  OpenOnTap(world.FindIncludingInactive(menu::kCreditsButton), BuildCreditsWindow(world, canvas));
  OpenOnTap(world.FindIncludingInactive(menu::kStatsButton), BuildStatsWindow(world, canvas));
  OpenOnTap(world.FindIncludingInactive(menu::kDailyButton), BuildDailyWindow(world, canvas));
}

}  // namespace jig
