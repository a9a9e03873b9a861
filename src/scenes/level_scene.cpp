/*
 * Assembles the swap-puzzle level from a world-space stage and a canvas interface, then wires the
 * two together. The stage builder returns its objects in a PuzzleStage and the interface builder
 * returns a small set of widgets; the scene builder connects buttons to the puzzle group and hands
 * the rest to the components that run the options panel, top bar, win screen and level. Many
 * widgets are found again by object name or path, so a rename in the interface builder must be
 * repeated in the scene builder. Order matters too: the two overlay panels are hidden before their
 * components are added.
 */
#include "scenes/level_scene.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "engine/run/notices.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/ui_rect.h"
#include "progress/options.h"
#include "progress/sound_setting.h"
#include "progress/top_panel.h"
#include "progress/ui_confetti.h"
#include "progress/win_screen.h"
#include "scenes/contrast_toggle.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_sounds.h"
#include "scenes/ui_kit.h"
#include "shared/high_contrast_marks.h"
#include "swap/camera_fit.h"
#include "swap/camera_options.h"
#include "swap/input_collider.h"
#include "swap/input_manager.h"
#include "swap/swap_piece_focus.h"
#include "swap/level_core.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// The "off" mark of a round toggle: a white bar across the icon, edged in the button's colour so it
// stands apart from the icon under it. Hidden until the toggle is off.
SceneObject* AddOffSlash(World& world, SceneObject* button, float diameter, Color buttonColor) {
  // For a 140 button the slash is 22 by 103.6 before it is turned by 45 degrees. The white bar is
  // inset in a rectangle of the button's colour, and what is left uncovered forms the edge.
  SceneObject* slash = MakeRect(world, button, "OffSlash", {0, 0}, {22, diameter * 0.74f});
  // Neither image is a raycast target, so a press on the slash still reaches the button beneath
  // it.
  AddImage(*slash, nullptr, buttonColor)->raycastTarget = false;
  AddImage(*MakeFill(world, slash, "Bar", {6, 4}, {6, 4}), nullptr, Color::White())->raycastTarget = false;
  slash->GetTransform().SetLocalEulerAngles({0, 0, 45});
  slash->SetActive(false);
  return slash;
}

// With a null parent the object is created at the root and localPosition is in effect a world
// position. The sprite may be null: the frame and the picture are created that way, with size and
// order already set for an image that arrives later.
SpriteRenderer* AddSprite(World& world, SceneObject* parent, std::string name, SpritePtr sprite, Vec3 localPosition,
                          Vec2 size, int order, Color color = Color::White()) {
  SceneObject* o = world.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
  o->GetTransform().SetLocalPosition(localPosition);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->SetSize(size);
  r->sortingOrder = order;
  r->color = color;
  return r;
}

// The result is the tail of the asset names "border_..." and "border180_...", so a change here
// must be matched by the sprite files.
const char* ShapeFileName(MasksType type) {
  switch (type) {
    case MasksType::Triangle:
      return "triangle";
    case MasksType::Circle:
      return "circle";
    case MasksType::Square:
      return "square";
    case MasksType::Hex:
      return "hex";
    // Ticks has no name of its own and falls through to the square's, as does a value outside the
    // enum.
    case MasksType::Ticks:
      break;
  }
  return "square";
}

// Sorting orders of the stage, below and above the pieces (which use 0 .. 201).
constexpr int kBackdropOrder = -100;
// One below the frame, so the frame covers all of its shadow but the part that sticks out.
constexpr int kFrameShadowOrder = -51;
constexpr int kFrameOrder = -50;
// Between the frame and the picture: the slots are covered by the picture and appear only where a
// stencil cuts it away.
constexpr int kSlotsOrder = -3;
constexpr int kBackgroundOrder = -1;  // the home-cell stencils act on this order only
// Above 201, the highest order a piece uses, so sparks are drawn in front of the pieces.
constexpr int kSparkleOrder = 300;
// The background sits farther from the camera than any piece, so that a lifted piece's shadow,
// drawn at the same order, still lands on top of it.
constexpr float kBackgroundDepth = 5;

}  // namespace

// The four masks take the caller's pixels per unit. The stage passes the same value for the
// borders and the slots, which keeps a mask and its border at one scale; changing it for only one
// of them would make the outlines miss the cut shapes.
PuzzleDataPtr LoadPuzzleData(World& world, float ppu) {
  auto data = std::make_shared<PuzzleData>();
  data->triangleMask = PictureSprite(world, "Sprites/triangleMask", ppu);
  data->squareMask = PictureSprite(world, "Sprites/squareMask", ppu);
  data->circleMask = PictureSprite(world, "Sprites/circleMask", ppu);
  data->hexMask = PictureSprite(world, "Sprites/hexMask", ppu);
  return data;
}

// Creates the world-space half of the level in order: camera, board layers, grid, sounds, input,
// sparkle. Later steps use pointers stored by earlier ones, for example the group receives the
// placed sound and the input manager three others, so blocks cannot be moved freely. No puzzle is
// laid out here; the frame and picture renderers are left without sprites.
PuzzleStage BuildPuzzleStage(World& world, const PuzzleStageLayout& layout) {
  PuzzleStage st;
  // May be null; the pointer images are then left unset and the rest of the stage is still built.
  Assets* assets = EngineContext::Of(world).assets;
  const float ppu = layout.maskPixelsPerUnit;

  // Camera with the pointer images; inactive while it is set up, so CameraOptions wakes with its images.
  st.camera = world.CreateObject("Main Camera");
  st.camera->SetActive(false);
  st.camera->SetTag("MainCamera");
  st.camera->GetTransform().SetPosition({0, 0, -10});
  auto* camera = st.camera->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = layout.cameraSize;
  camera->backgroundColor = Color::Rgb(222, 214, 255);
  // The stage stacks full-size layers (backdrop, frame shadow, frame, slots): skip what the opaque
  // ones hide.
  camera->cullHiddenQuads = true;
  auto* cursor = st.camera->AddComponent<CameraOptions>();
  if (assets) {
    cursor->releasedCursorState = assets->LoadTexture("Sprites/cursor_released");
    cursor->pressedCursorState = assets->LoadTexture("Sprites/cursor_pressed");
  }
  cursor->hotSpot = {23, 5};
  cursor->mode = CursorMode::Auto;
  st.camera->SetActive(true);

  // A soft pastel gradient behind everything, stretched over the view by the camera's fit.
  SpriteRenderer* backdrop = AddSprite(world, nullptr, "Backdrop", PictureSprite(world, "Sprites/backdrop"), {0, 0, 50},
                                       {layout.viewHalfWidth * 2, layout.cameraSize * 2}, kBackdropOrder);
  // The minimums are the same layout values that sized the backdrop, so at the smallest allowed
  // view the backdrop, at twice each half extent, covers it exactly.
  auto* fit = st.camera->AddComponent<CameraFit>();
  fit->minHalfHeight = layout.cameraSize;
  fit->minHalfWidth = layout.viewHalfWidth;
  fit->backdrop = backdrop;

  // The picture area. Its origin is the centre of the picture and its units those of the
  // background's drawing size, as the grid's layout expects.
  st.board = world.CreateObject("Grid");
  st.board->GetTransform().SetPosition({layout.boardCenter.x, layout.boardCenter.y, 0});
  AddSprite(world, st.board, "FrameShadow", PictureSprite(world, "Sprites/shadow_square", 256), {0.12f, -0.18f, 1},
            layout.frameSize * 1.1f, kFrameShadowOrder, Color{0.16f, 0.10f, 0.30f, 0.45f});
  // Created without a sprite; the renderer is passed on to LevelCore by the scene builder.
  st.frame = AddSprite(world, st.board, "Frame", nullptr, {0, 0, 0}, layout.frameSize, kFrameOrder);
  // What shows through a cell whose piece is lifted: an empty slot.
  AddSprite(world, st.board, "Slots", PictureSprite(world, "Sprites/squareMask", ppu), {0, 0, 0}, layout.pictureSize,
            kSlotsOrder, Color::Rgb(58, 50, 86));
  st.spriteBG =
      AddSprite(world, st.board, "Picture", nullptr, {0, 0, kBackgroundDepth}, layout.pictureSize, kBackgroundOrder);
  // The picture is drawn only where no mask covers it, so each stencil cuts a hole through which
  // the slot layer can be seen.
  st.spriteBG->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;

  // Pieces and stencils get separate parents, both under the board, so the two sets share the
  // picture's local coordinates while each can be handled without touching the other.
  st.puzzleParent = world.CreateObject("Pieces", &st.board->GetTransform());
  st.group = st.puzzleParent->AddComponent<PuzzlesGroup>();
  st.masksParent = world.CreateObject("Stencils", &st.board->GetTransform());

  st.grid = st.board->AddComponent<PuzzleGrid>();
  st.grid->data = LoadPuzzleData(world, ppu);
  // Ticks is left out of this list, so the map receives four entries and none for that shape.
  for (MasksType shape : {MasksType::Triangle, MasksType::Circle, MasksType::Square, MasksType::Hex}) {
    const std::string name = ShapeFileName(shape);
    // In each pair the first sprite is the plain border and the second its "border180"
    // counterpart; the defaults below rely on that order.
    st.grid->bordersByShape[shape] = {PictureSprite(world, "Sprites/border_" + name, ppu),
                                      PictureSprite(world, "Sprites/border180_" + name, ppu)};
  }
  // The square pair is the starting choice, in line with ShapeFileName, which also falls back to
  // the square.
  st.grid->border = st.grid->bordersByShape[MasksType::Square].first;
  st.grid->border180 = st.grid->bordersByShape[MasksType::Square].second;
  // A single material instance is handed to the grid, so a later change to its colour shows on
  // everything drawn with it.
  auto shadow = Material::Shadow();
  shadow->color = Color{0, 0, 0, 0.35f};
  st.grid->shadowMaterial = shadow;
  st.grid->shadowOffsetShare = {0.04f, -0.05f};
  st.grid->spriteBG = st.spriteBG;
  st.grid->puzzleParent = st.puzzleParent;
  st.grid->masksParent = st.masksParent;

  // Sounds of the puzzle.
  SceneObject* sounds = world.CreateObject("Sounds");
  // Pick-up and button click play the same file through separate sources, which lets each keep its
  // own volume, 0.7 and 0.8.
  st.pickUpSound = AddSound(world, sounds, "PickUp", "click.wav", 0.7f);
  st.swapSound = AddSound(world, sounds, "Swap", "swap.wav", 0.9f);
  st.placedSound = AddSound(world, sounds, "Placed", "snap.wav", 1.0f);
  st.refusedSound = AddSound(world, sounds, "Refused", "error.wav", 0.8f);
  st.completeSound = AddSound(world, sounds, "Complete", "complete.wav", 1.0f);
  st.clickSound = AddSound(world, sounds, "Click", "click.wav", 0.8f);
  // The group gets only this sound. The completion and click sounds stay in the returned stage for
  // the scene builder to hand out.
  st.group->placedSound = st.placedSound;

  // The hand: the manager's first child is the trigger that finds the drop target. The trigger
  // rides a kinematic body (it is moved by the manager, never by the solver) on a layer of its own.
  SceneObject* inputObject = world.CreateObject("InputManager");
  // The first object parented to the manager, which makes it child 0. The manager depends on that
  // position, so any further child has to be created after it.
  SceneObject* trigger = world.CreateObject("InputCollider", &inputObject->GetTransform());
  trigger->SetLayer(kInputColliderLayer);
  // Starts at the manager's own parking place instead of the origin, which could lie over the
  // board.
  trigger->GetTransform().SetPosition(InputManager::kParkedPosition);
  auto* body = trigger->AddComponent<Rigidbody2D>();
  body->bodyType = BodyType::Kinematic;
  body->gravityScale = 0;
  auto* circle = trigger->AddComponent<CircleCollider2D>();
  circle->radius = layout.inputColliderRadius;
  // A trigger reports overlaps without pushing anything, so passing it over the pieces does not
  // shift them.
  circle->isTrigger = true;
  st.inputCollider = trigger->AddComponent<InputCollider>();
  st.input = inputObject->AddComponent<InputManager>();
  st.input->pickUpSound = st.pickUpSound;
  st.input->swapSound = st.swapSound;
  st.input->refusedSound = st.refusedSound;
  inputObject->AddComponent<SwapPieceFocus>()->group = st.group;
  // Collisions between the trigger's layer and the moving pieces' layer are turned off, so the
  // piece being carried is not found as its own drop target. Without this it would lie under the
  // trigger for the whole drag.
  Physics2D::Of(world).SetLayerCollision(kInputColliderLayer, PuzzleSinglePiece::kMovingLayer, false);

  // The placement sparkle: a hidden template, copied where a piece gets placed.
  st.sparkle = world.CreateObject("PlacedSparkle");
  // Switched off before the burst is added, so the template does not play while it is being filled
  // in.
  st.sparkle->SetActive(false);
  auto* burst = st.sparkle->AddComponent<ParticleBurst>();
  burst->sprite = PictureSprite(world, "Sprites/sparkle", 100);
  burst->count = 22;
  burst->lifetime = 0.8f;
  // At 2.5 to 5 units a second over 0.8 seconds, a spark covers roughly 2 to 4 units before
  // gravity bends its path.
  burst->startSpeedMin = 2.5f;
  burst->startSpeedMax = 5.0f;
  burst->gravity = 3.0f;
  burst->startSize = 0.55f;
  burst->spin = 240;
  burst->colors = {Color::White(), Palette::Gold, Color::Rgb(255, 236, 160), Color::Rgb(255, 190, 220)};
  burst->sortingOrder = kSparkleOrder;
  // Copies are made per placed piece, so each has to remove itself once its burst ends or they
  // would pile up during a level.
  burst->destroyObjectWhenDone = true;
  st.group->particles = st.sparkle;
  return st;
}

namespace {

// Carries the widgets the scene builder needs directly from BuildInterface. It owns nothing, and
// widgets without a field here are reached by path from optionsPanel or winScreen.
struct LevelInterface {
  SceneObject* topPanel = nullptr;
  Text* levelText = nullptr;
  Text* coinsText = nullptr;
  Text* hintsCountText = nullptr;
  SceneObject* hintButton = nullptr;
  SceneObject* optionsButton = nullptr;
  SceneObject* optionsPanel = nullptr;
  SceneObject* winScreen = nullptr;
};

constexpr Color kCoinPill = Color::Rgb(255, 236, 200);

// Builds a pill with a coin at its left end and a number beside it, and stores the number's label
// through the last argument, which must not be null. The label object is always named "CoinsText",
// whatever the pill is called, and the win screen's balance is looked up by that name.
SceneObject* MakeCoinPill(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, int fontSize,
                          Text** label) {
  SceneObject* pill = MakeRect(world, parent, std::move(name), position, size);
  AddImage(*pill, UiSprite(world, "pill"), kCoinPill);
  const float icon = size.y * 0.86f;
  // For a 270 by 100 pill the icon is 86 wide and centred at -135 + 43 + 4 = -88, so its left edge
  // sits 4 inside the pill. The label is then 270 - 86 - 24 = 160 wide and centred at 43, running
  // from -37 to 123, which clears the icon's right edge at -45 by 8.
  SceneObject* coin = MakeRect(world, pill, "CoinIcon", {-size.x * 0.5f + icon * 0.5f + 4, 0}, {icon, icon});
  AddImage(*coin, UiSprite(world, "coin"))->raycastTarget = false;
  *label =
      MakeLabel(world, pill, "CoinsText", "0", {icon * 0.5f, 2}, {size.x - icon - 24, size.y}, fontSize, Palette::Ink);
  return pill;
}

// Creates the widgets and their looks, but almost none of their behaviour. Siblings are created
// back to front, shadow before background and shade before panel, so their order is also the
// drawing order. Both overlay panels are still active on return; the scene builder hides them.
LevelInterface BuildInterface(World& world) {
  LevelInterface ui;
  SceneObject* canvas = MakeCanvas(world, "Canvas");

  // Top bar: options, level, coins, hints.
  ui.topPanel = MakeRect(world, canvas, "TopPanel", {0, -128}, {1020, 184}, {0.5f, 1});
  MakePanel(world, ui.topPanel, "Shadow", {0, -10}, {1020, 184}, Color{0.23f, 0.16f, 0.42f, 0.20f});
  MakePanel(world, ui.topPanel, "Background", {0, 0}, {1020, 184}, Palette::Cream);
  // In play Esc opens the pause panel, whose RESUME it presses to close it again.
  ui.optionsButton =
      CancelsOnEscape(MakeIconButton(world, ui.topPanel, "OptionsButton", {-418, 2}, 136, Palette::Purple, "gear"));
  ui.levelText = MakeLabel(world, ui.topPanel, "LevelText", "LEVEL 1", {-150, 0}, {380, 130}, 68, Palette::Ink);
  MakeCoinPill(world, ui.topPanel, "Coins", {168, 0}, {270, 100}, 54, &ui.coinsText);
  ui.hintButton = MakeIconButton(world, ui.topPanel, "HintButton", {418, 2}, 136, Palette::Orange, "hint");
  // Centred at (48, 46) with half size 33, the badge reaches 81 to the right while the 136 button
  // ends at 68, so it overhangs the corner by 13.
  SceneObject* badge = MakeRect(world, ui.hintButton, "Badge", {48, 46}, {66, 66});
  AddImage(*badge, UiSprite(world, "circle_button"), Palette::Pink)->raycastTarget = false;
  ui.hintsCountText = MakeLabel(world, badge, "HintsCount", "2", {0, 3}, {66, 60}, 40, Color::White());

  // Options panel (hidden while playing).
  ui.optionsPanel = MakeFill(world, canvas, "OptionsPanel");
  // Unlike the decorative images, the shade stays a raycast target, so while the panel is open it
  // catches presses aimed at what lies behind.
  AddImage(*MakeFill(world, ui.optionsPanel, "Shade"), nullptr, Palette::Shade);
  SceneObject* panel = MakePanel(world, ui.optionsPanel, "Panel", {0, 0}, {820, 1300}, Palette::Cream);
  // Created with empty text because the string comes from the localization key; the buttons below
  // also carry an English text.
  Localize(MakeLabel(world, panel, "Title", "", {0, 530}, {600, 130}, 88, Palette::Ink), "paused");
  CancelsOnEscape(LocalizeButton(
      MakeButton(world, panel, "ResumeButton", {0, 340}, {600, 150}, Palette::Green, "RESUME", 60, "play"), "resume"));
  LocalizeButton(
      MakeButton(world, panel, "RestartButton", {0, 170}, {600, 150}, Palette::Orange, "RESTART", 60, "restart"),
      "restart");
  LocalizeButton(MakeButton(world, panel, "ExitButton", {0, 0}, {600, 150}, Palette::SkyDeep, "HOME", 60, "home"),
                 "home");
  MakeLanguageButton(world, panel, "LanguageButton", {0, -170}, {600, 150}, Palette::Pink);
  MakeContrastToggle(world, panel, "ContrastButton", {0, -335}, {600, 130}, Palette::Purple);
  // The slash becomes a child named "OffSlash" of each round button, and the scene builder finds
  // it under that name for both music and vibration.
  AddOffSlash(world, MakeIconButton(world, panel, "MusicButton", {-120, -500}, 140, Palette::Purple, "music"), 140,
              Palette::Purple);
  AddOffSlash(world, MakeIconButton(world, panel, "HapticButton", {120, -500}, 140, Palette::Pink, "vibrate"), 140,
              Palette::Pink);

  // Win screen (hidden until the puzzle is complete). The solved picture stays in view: the ribbon
  // sits over the top bar's place above the frame and the card over the lower part of the picture.
  ui.winScreen = MakeFill(world, canvas, "WinScreen");
  // At 18 percent opacity the shade tints the solved picture without hiding it.
  AddImage(*MakeFill(world, ui.winScreen, "Shade"), nullptr, Color{0.10f, 0.07f, 0.22f, 0.18f});
  // Created before the ribbon, so the rays lie behind it.
  SceneObject* shine = MakeRect(world, ui.winScreen, "Shine", {0, 770}, {760, 760});
  AddImage(*shine, UiSprite(world, "shine"), Color{1, 0.92f, 0.6f, 0.85f})->raycastTarget = false;
  SceneObject* ribbon = MakeRect(world, ui.winScreen, "Ribbon", {0, 805}, {860, 295});
  AddImage(*ribbon, UiSprite(world, "ribbon"))->raycastTarget = false;
  Text* title = MakeLabel(world, ribbon, "Title", "", {0, 28}, {660, 120}, 76, Color::White());
  Localize(title, "wellDone");
  title->shadow = true;
  title->shadowColor = Color{0.3f, 0, 0.05f, 0.45f};
  title->shadowOffset = {3, -4};
  SceneObject* card = MakePanel(world, ui.winScreen, "Card", {0, -560}, {940, 500}, Palette::Cream);
  // The score: medals earned against par, the swaps used and par, and a flag for a new best.
  SceneObject* score = MakeRect(world, card, "Score", {0, 165}, {860, 110});
  // Gives Medal1 to Medal3 at x = -340, -240 and -140. At 92 wide they stand 8 apart, and the
  // scene builder finds them again by these numbered names.
  for (int i = 0; i < 3; ++i) MakeMedal(world, score, "Medal" + std::to_string(i + 1), {-340.0f + i * 100, 0}, 92);
  MakeLabel(world, score, "ScoreText", "", {130, 0}, {560, 90}, 48, Palette::Ink);
  SceneObject* best = MakePanel(world, score, "NewBest", {300, 62}, {240, 56}, Palette::Pink);
  Localize(AddLabel(world, MakeFill(world, best, "Text"), "", 32, Color::White()), "newBest");
  SceneObject* reward = MakeRect(world, card, "Reward", {-215, 25}, {400, 150});
  AddImage(*MakeRect(world, reward, "CoinIcon", {-120, 0}, {120, 120}), UiSprite(world, "coin"))->raycastTarget = false;
  Text* plus = MakeLabel(world, reward, "RewardText", "+30", {70, 4}, {260, 150}, 100, Palette::Orange);
  plus->outline = true;
  plus->outlineColor = Color{0.55f, 0.28f, 0, 0.35f};
  Text* balance = nullptr;
  MakeCoinPill(world, card, "Balance", {225, 25}, {360, 104}, 54, &balance);
  LocalizeButton(MakeButton(world, card, "NextButton", {95, -150}, {590, 150}, Palette::Green, "NEXT", 64, "next"),
                 "next");
  // On the win screen Esc goes home, while in the options panel it resumes.
  CancelsOnEscape(MakeIconButton(world, card, "HomeButton", {-330, -150}, 140, Palette::SkyDeep, "home"));
  return ui;
}

}  // namespace

// Builds both halves, then connects them. Listeners come first, then the components of the options
// panel, top bar and win screen, and LevelCore last, because it is given pointers to all three and
// to the grid.
void BuildLevelScene(World& world) {
  PuzzleStage st = BuildPuzzleStage(world);
  LevelInterface ui = BuildInterface(world);

  st.group->hintsCountText = ui.hintsCountText;

  // The listeners outlive this function, so they capture Refs by value and test them before use
  // instead of holding on to local variables.
  Ref<PuzzlesGroup> group = st.group;
  Ref<AudioSource> click = st.clickSound;
  Ref<SceneObject> hintButton = ui.hintButton;
  ui.hintButton->GetComponent<Button>()->onClick.AddListener([group, click, hintButton] {
    if (!group) return;
    if (click) click->Play();
    group->MoveRandomPuzzlePieceToRightPlace();
    // The count is read after the move, so the press that brings it to zero is also the one that
    // dims and disables the button.
    if (group->hintsCount <= 0 && hintButton) {
      // Spent: the button stays but looks used up.
      if (auto* image = hintButton->GetComponent<Image>()) image->color = Palette::Locked;
      hintButton->GetComponent<Button>()->interactable = false;
    }
  });

  // UNDO and REDO under the top bar.
  SceneObject* canvas = ui.topPanel->GetTransform().Parent() ? &ui.topPanel->GetTransform().Parent()->Object() : nullptr;
  // Each tuple holds an object name, a localization key, the English text, the x position, the
  // address of the group's button field and the member function to call. Both must have the same
  // type for the braced list to compile, so x is a float in each and the two functions need
  // matching signatures.
  for (auto [name, key, english, x, button, take] :
       {std::tuple{"UndoButton", "undo", "UNDO", -120.0f, &st.group->undoButton, &PuzzlesGroup::Undo},
        std::tuple{"RedoButton", "redo", "REDO", 120.0f, &st.group->redoButton, &PuzzlesGroup::Redo}}) {
    if (!canvas) break;
    // Centred 268 below the top edge and 72 high, the buttons run from 232 to 304. The top bar
    // ends at 128 + 92 = 220 and its shadow at 230, so they just clear it.
    SceneObject* b = LocalizeButton(
        MakeButton(world, canvas, name, {x, -268}, {210, 72}, Palette::SkyDeep, english, 32, {}, {0.5f, 1}), key);
    auto* tap = b->GetComponent<Button>();
    // The init-capture copies the member pointer, since a structured binding cannot be captured by
    // plain name before C++20. The click is heard only if the call returns true, so a press that
    // changes nothing stays silent.
    tap->onClick.AddListener([group, click, take = take] {
      if (group && (group.Get()->*take)() && click) click->Play();
    });
    // No move has been made yet, so both buttons start disabled. The group receives the pointer
    // through its own field.
    tap->interactable = false;
    *button = tap;
  }

  Ref<SceneObject> optionsPanel = ui.optionsPanel;
  auto openOptions = [optionsPanel, click] {
    if (click) click->Play();
    if (optionsPanel) optionsPanel->SetActive(true);
  };
  ui.optionsButton->GetComponent<Button>()->onClick.AddListener(openOptions);
  // Resume, restart, exit and music belong to the options panel's own component.
  Transform& panel = *ui.optionsPanel->GetTransform().Find("Panel");
  Ref<SceneObject> haptic = &panel.Find("HapticButton")->Object();
  haptic->GetComponent<Button>()->onClick.AddListener([haptic, click] {
    // The desktop build has no vibration motor: the toggle only shows the choice.
    if (click) click->Play();
    if (auto* icon = haptic->GetTransform().Find("Icon")) {
      if (auto* image = icon->Object().GetComponent<Image>()) {
        // The icon's alpha is the toggle's whole state: at 1 it is on and a press drops it to
        // kOffAlpha, below 1 it is off and a press restores 1. The slash is set from the new
        // value, so it always agrees with the icon.
        image->color.a = image->color.a < 1 ? 1 : Options::kOffAlpha;
        if (auto* slash = haptic->GetTransform().Find("OffSlash")) slash->Object().SetActive(image->color.a < 1);
      }
    }
  });

  // Options panel, top bar and win screen behaviour. The win screen is hidden before its component
  // is added: every enabling of it credits a win.
  ApplySoundSetting(world);
  ApplyHighContrastMarks(world);
  panel.Find("ContrastButton")->Object().GetComponent<ContrastToggle>()->clickSound = st.clickSound;
  // With the panel inactive, the fields of Options are all assigned before the component is first
  // enabled.
  ui.optionsPanel->SetActive(false);
  ui.winScreen->SetActive(false);
  auto* options = ui.optionsPanel->AddComponent<Options>();
  // The result of Find is dereferenced at once, so each path must name an existing child, spelled
  // exactly as in BuildInterface. A slash in the path steps down one level.
  auto button = [](Transform& parent, const char* path) { return parent.Find(path)->Object().GetComponent<Button>(); };
  options->restartBtn = button(panel, "RestartButton");
  options->exitBtn = button(panel, "ExitButton");
  options->musicBtn = button(panel, "MusicButton");
  options->hapticBtn = button(panel, "HapticButton");
  options->resumeBtn = button(panel, "ResumeButton");
  options->musicIcon = panel.Find("MusicButton/Icon")->Object().GetComponent<Image>();
  options->musicOff = &panel.Find("MusicButton/OffSlash")->Object();
  options->clickSound = st.clickSound;

  auto* top = ui.topPanel->AddComponent<TopPanel>();
  // The component's field names differ from the interface's: crystalsCount takes the coins label
  // and helpBtn the hint button.
  top->crystalsCount = ui.coinsText;
  top->optionsBtn = ui.optionsButton->GetComponent<Button>();
  top->helpBtn = ui.hintButton->GetComponent<Button>();

  Transform& win = ui.winScreen->GetTransform();
  UiConfetti* confetti = MakeConfetti(world, ui.winScreen, {0, 700});
  auto* winScreen = ui.winScreen->AddComponent<WinScreen>();
  // This is the balance pill's label on the card, separate from the coins label in the top bar.
  winScreen->crystalsCount = win.Find("Card/Balance/CoinsText")->Object().GetComponent<Text>();
  winScreen->crystalsCountToAdd = win.Find("Card/Reward/RewardText")->Object().GetComponent<Text>();
  winScreen->homeBtn = button(win, "Card/HomeButton");
  winScreen->nextBtn = button(win, "Card/NextButton");
  winScreen->ribbon = win.Find("Ribbon")->Object().GetComponent<UiRect>();
  winScreen->shine = win.Find("Shine")->Object().GetComponent<UiRect>();
  winScreen->card = win.Find("Card")->Object().GetComponent<UiRect>();
  winScreen->coinSound = AddSound(world, ui.winScreen, "CoinSound", "coins.wav", 0.9f);
  winScreen->confetti = confetti;
  winScreen->scoreText = win.Find("Card/Score/ScoreText")->Object().GetComponent<Text>();
  for (int i = 0; i < 3; ++i) {
    // Pushed in name order, so index 0 is the leftmost medal.
    winScreen->medals.push_back(win.Find("Card/Score/Medal" + std::to_string(i + 1))->Object().GetComponent<Image>());
  }
  winScreen->newBestBadge = &win.Find("Card/Score/NewBest")->Object();
  // The badge starts hidden even within the win screen, so showing the screen does not by itself
  // announce a new best.
  winScreen->newBestBadge->SetActive(false);

  SceneObject* coreObject = world.CreateObject("LevelCore");
  auto* core = coreObject->AddComponent<LevelCore>();
  core->levelText = ui.levelText;
  // The same label that TopPanel holds as crystalsCount, so both components refer to one text and
  // a change to it affects both.
  core->coinsText = ui.coinsText;
  core->grid = st.grid;
  core->frame = st.frame;
  core->topPanel = ui.topPanel;
  core->_options = options;
  core->winScreen = winScreen;
  core->completeSound = st.completeSound;

  // Leaves both overlays hidden at the end of the build, whatever the components added since have
  // done, so the level opens on the puzzle.
  ui.optionsPanel->SetActive(false);
  ui.winScreen->SetActive(false);
}

}  // namespace jig
