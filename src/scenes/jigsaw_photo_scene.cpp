/*
 * Builds the table for a jigsaw made from the player's own photo: camera, board, controller, bars,
 * and the panels for a finished puzzle and for a message. These meet in PhotoPlay, which gets the
 * launch choice copied into its fields along with the widgets and board parts it works on; the
 * buttons on the bars mostly just call it. The camera and the piece mover use the space left
 * between the bars and the advert banner, worked out afresh when they ask. The ways back to the
 * menu all go through BackToJigsawMenu.
 */
#include "scenes/jigsaw_photo_scene.h"

#include <map>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/panels/language_text.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/piece_focus.h"
#include "jigsaw/table/table_camera.h"
#include "jigsaw/table/table_history.h"
#include "jigsaw/photo/photo_play.h"
#include "scenes/history_buttons.h"
#include "scenes/jigsaw_table.h"
#include "progress/ui_confetti.h"
#include "scenes/scene_sounds.h"
#include "scenes/ui_kit.h"
#include "services/banner_inset.h"
#include "services/banner_slot.h"
#include "shared/launch_request.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

constexpr float kCameraDepth = -10;
constexpr float kPreviewDepth = 1.004f;
constexpr float kFarClip = 50;
// In canvas units; the bars' layout and the strips kept free for them both use these heights, so
// they stay in step.
constexpr float kTopBarHeight = 170;
constexpr float kBottomBarHeight = 130;

void BackToJigsawMenu(World& world, PhotoPlay& play) {
  // Saves while the table still exists, then clears the photo choice: the menu and a photo game
  // are both reached through kJigsawScene, so a choice left in place could open the photo again.
  play.FlushSave();
  LaunchRequest::Of(world).ClearPhoto();
  world.LoadScene(kJigsawScene);
}

}  // namespace

// Expects LaunchRequest to be filled already, as its photo fields are read here once.
void BuildJigsawPhotoScene(World& world) {
  const LaunchRequest& launch = LaunchRequest::Of(world);

  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 0, kCameraDepth});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 6;
  camera->farClip = kFarClip;
  camera->backgroundColor = Color::Rgb(46, 64, 58);
  auto* view = cameraObject->AddComponent<TableCamera>();

  // The board: darker felt where the picture goes inside a thin lighter frame; PhotoPlay sizes both.
  SceneObject* board = world.CreateObject("Board");
  SceneObject* frame = world.CreateObject("Frame", &board->GetTransform());
  frame->GetTransform().SetLocalPosition({0, 0, jigsaw_layout::kBoardDepth + 0.001f});
  auto* frameRenderer = frame->AddComponent<SpriteRenderer>();
  frameRenderer->sprite = Sprite::Create(SolidTexture("BoardFrame", {120, 140, 128, 255}));
  // Orders -20, -19 and -18 draw the frame, the felt and the photo one over the other.
  frameRenderer->sortingOrder = -20;
  SceneObject* felt = world.CreateObject("Felt", &board->GetTransform());
  felt->GetTransform().SetLocalPosition({0, 0, jigsaw_layout::kBoardDepth});
  auto* feltRenderer = felt->AddComponent<SpriteRenderer>();
  feltRenderer->sprite = Sprite::Create(SolidTexture("BoardFelt", {30, 42, 38, 255}));
  feltRenderer->sortingOrder = -19;
  // The photo itself, faint behind the board while the preview is on (free in this mode).
  SceneObject* preview = world.CreateObject("Preview", &board->GetTransform());
  preview->GetTransform().SetLocalPosition({0, 0, kPreviewDepth});
  auto* previewRenderer = preview->AddComponent<SpriteRenderer>();
  previewRenderer->color = Color{1, 1, 1, 0.45f};
  previewRenderer->sortingOrder = -18;
  // Starts off, to match the hidden tick on the PHOTO button; PhotoPlay gets both.
  previewRenderer->SetEnabled(false);

  SceneObject* controller = world.CreateObject("Controller");
  auto* move = controller->AddComponent<MovePieces>();
  auto* history = controller->AddComponent<TableHistory>();
  controller->AddComponent<PieceFocus>();
  auto* play = controller->AddComponent<PhotoPlay>();
  play->completeSound = AddSound(world, controller, "CompleteSFX", "complete.wav");
  play->placeSound = AddSound(world, controller, "FixFondoSFX", "settle.wav", 0.8f);
  play->joinSound = AddSound(world, controller, "FixGrupoSFX", "snap.wav", 0.8f);
  // Copied now, because BackToJigsawMenu later clears the request.
  play->photoPath = launch.photoFile;
  play->pieces = launch.photoPieces;
  play->resume = launch.photoResume;
  play->resumeId = launch.photoResumeId;
  play->movePieces = move;
  play->cameraControl = view;
  play->board = board;
  // The two depend on each other: the camera gets the mover here, and the mover reads the camera's
  // strips through freeTable below.
  view->movePieces = move;
  play->seed = launch.photoSeed;
  // Lets PhotoPlay ask for words by key when it needs them; the English text goes along with each
  // key.
  play->wordsFor = [&world](std::string_view key, std::string_view english) {
    return LanguageText(world, key, english);
  };

  SceneObject* canvas = MakeCanvas(world, "Canvas");
  SceneObject* bar = MakeRect(world, canvas, "TopBar", {0, -kTopBarHeight / 2}, {1080, kTopBarHeight}, kTop);
  // Opaque: a piece lying under the bar would show through and look reachable.
  AddImage(*bar, nullptr, Color{0.08f, 0.11f, 0.10f, 1});
  // UNDO and REDO on a bar of their own, above the advert banner.
  SceneObject* bottomBar = MakeRect(world, canvas, "BottomBar", {0, kBottomBarHeight / 2}, {1080, kBottomBarHeight}, kBottom);
  BannerInset::Attach(*bottomBar, BannerInset::Keep::Position, kBottomBarHeight / 2);
  AddImage(*bottomBar, nullptr, Color{0.08f, 0.11f, 0.10f, 1});
  AddHistoryButtons(world, bottomBar, *history, {-380, 0}, {-130, 0}, {230, 100}, {0.5f, 0.5f});
  SceneObject* find = MakeButton(world, bottomBar, "FindButton", {380, 0}, {230, 100}, Palette::SkyDeep, "FIND", 36);
  LocalizeButton(find, "find");
  OnTap(find, [play = Ref<PhotoPlay>(play)] {
    if (play) play->FindPieces();
  });
  // FIT frames the table between the bars and the banner; a drop under any of them or off the window
  // comes back between them.
  view->strips = [&world, ui = Ref<Canvas>(canvas->GetComponent<Canvas>())] {
    const float bottom = BannerSlot::Of(world).Height() + kBottomBarHeight;
    return ui ? ScreenStrips{kTopBarHeight * ui->ScaleFactor(), bottom * ui->ScaleFactor()} : ScreenStrips{};
  };
  move->freeTable = [&world, view = Ref<TableCamera>(view)] {
    // Uses the camera as it stands at the call, so the area follows the view; with no camera or no
    // TableCamera the default Rect is returned.
    const Camera* cam = Camera::Main(world);
    return cam && view ? FreeTableRect(*cam, world.ScreenSize(), view->Strips()) : Rect{};
  };
  // Escape is also bound on both panels below, and all three buttons lead to BackToJigsawMenu, so
  // it leaves the table whichever one answers.
  SceneObject* back = CancelsOnEscape(MakeIconButton(world, bar, "BackButton", {-450, 0}, 120, Palette::Orange, "next"));
  back->GetTransform().Find("Icon")->SetLocalEulerAngles({0, 0, 180});
  OnTap(back, [&world, play = Ref<PhotoPlay>(play)] {
    if (play) BackToJigsawMenu(world, *play);
  });
  SceneObject* fit = MakeButton(world, bar, "FitButton", {-275, 0}, {190, 116}, Palette::SkyDeep, "FIT", 42);
  LocalizeButton(fit, "fit");
  OnTap(fit, [play = Ref<PhotoPlay>(play)] {
    if (play) play->FitView();
  });
  SceneObject* edges = MakeButton(world, bar, "EdgeButton", {-60, 0}, {220, 116}, Palette::Purple, "EDGES", 42);
  LocalizeButton(edges, "edges");
  OnTap(edges, [play = Ref<PhotoPlay>(play)] {
    if (play) play->ToggleEdgeFilter();
  });
  // An underline just inside the lower edge: it spans 47 to 57 below the centre of a button that
  // reaches 58.
  SceneObject* tick = MakeRect(world, edges, "Tick", {0, -52}, {170, 10});
  AddImage(*tick, nullptr, Palette::Gold);
  tick->SetActive(false);
  play->edgeTick = tick;
  SceneObject* look = MakeButton(world, bar, "PreviewButton", {175, 0}, {230, 116}, Palette::Green, "PHOTO", 42);
  LocalizeButton(look, "photo");
  OnTap(look, [play = Ref<PhotoPlay>(play)] {
    if (play) play->TogglePreview();
  });
  SceneObject* lookTick = MakeRect(world, look, "Tick", {0, -52}, {170, 10});
  AddImage(*lookTick, nullptr, Palette::Gold);
  lookTick->SetActive(false);
  play->previewTick = lookTick;
  play->preview = previewRenderer;
  play->progressText = MakeLabel(world, bar, "Progress", "", {410, 0}, {240, 120}, 44, Color::White());

  // No shade here, unlike the message panel, so the finished picture is not dimmed; the card hangs
  // from the top edge.
  SceneObject* done = MakeFill(world, canvas, "PhotoComplete");
  SceneObject* card = MakePanel(world, done, "Card", {0, -300}, {880, 560}, Palette::Cream, kTop);
  Localize(MakeLabel(world, card, "Title", "", {0, 190}, {820, 120}, 90, Palette::Pink), "complete");
  play->completeInfo = MakeLabel(world, card, "CompleteInfo", "", {0, 20}, {820, 220}, 56, Palette::Ink);
  SceneObject* menu =
      CancelsOnEscape(MakeButton(world, card, "BackButton", {0, -190}, {560, 130}, Palette::Green, "BACK TO MENU", 52));
  LocalizeButton(menu, "backToMenu");
  OnTap(menu, [&world, play = Ref<PhotoPlay>(play)] {
    if (play) BackToJigsawMenu(world, *play);
  });
  play->completePanel = done;
  // The burst comes with enabling, so showing the panel is enough to start it.
  MakeConfetti(world, done, {0, 500})->burstOnEnable = true;

  SceneObject* refused = MakeFill(world, canvas, "PhotoMessage");
  // Dims the table and the bars and keeps taps off them while the message is up.
  AddImage(*refused, nullptr, Palette::Shade);
  SceneObject* box = MakePanel(world, refused, "Card", {0, 0}, {900, 620}, Palette::Cream);
  play->messageText = MakeLabel(world, box, "Message", "", {0, 80}, {820, 360}, 52, Palette::Ink);
  SceneObject* ok = CancelsOnEscape(MakeButton(world, box, "OkButton", {0, -210}, {400, 130}, Palette::Orange, "OK", 56));
  LocalizeButton(ok, "ok");
  // Leaves for the menu instead of closing the message, so a player who gets here does not return
  // to the table.
  OnTap(ok, [&world, play = Ref<PhotoPlay>(play)] {
    if (play) BackToJigsawMenu(world, *play);
  });
  play->messagePanel = refused;
}

}  // namespace jig
