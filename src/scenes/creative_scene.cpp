/*
 * Sets up the advert capture scene by wiring parts built elsewhere to one CreoManager.
 * BuildPuzzleStage comes first, since its grid, group and sounds are handed to the manager, which
 * gets the fixed shape, size and picture from the constants here. The canvas then receives the
 * reshuffle button and the end card.
 */
#include "scenes/creative_scene.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "scenes/creative_end_card.h"
#include "scenes/level_scene.h"
#include "scenes/scene_sounds.h"
#include "scenes/ui_kit.h"
#include "services/banner_slot.h"
#include "swap/creo_manager.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// 3 x 4 makes 12 pieces.
constexpr Vec2i kGridSize{3, 4};
constexpr MasksType kShape = MasksType::Hex;
constexpr const char* kPicture = "PuzzleImages/Color/2";
constexpr float kGridScale = 0.8f;
constexpr float kPicturePixelsPerUnit = 100;  // 720 x 1080 pixels fill the 7.2 x 10.8 picture area

SceneObject* MakeConfetti(World& world) {
  SceneObject* confetti = world.CreateObject("Confetti");
  confetti->SetActive(false);  // a template: copies are made where pieces get placed
  auto* burst = confetti->AddComponent<ParticleBurst>();
  burst->sprite = PictureSprite(world, "Sprites/confetti", 100);
  burst->count = 40;
  burst->lifetime = 1.4f;
  burst->startSpeedMin = 3.0f;
  burst->startSpeedMax = 7.0f;
  burst->spreadDegrees = 120;
  burst->gravity = 9.0f;
  burst->startSize = 0.22f;
  burst->spin = 540;
  burst->colors = {Palette::Pink, Palette::Gold, Palette::Green, Palette::SkyDeep, Palette::Purple, Palette::Orange};
  // Each copy removes its own object once its particles are gone, so placing many pieces doesn't
  // pile up dead bursts.
  burst->destroyObjectWhenDone = true;
  return confetti;
}

}  // namespace

void BuildCreativeScene(World& world) {
  // The footage is the advert itself: no in-game banner over it.
  BannerSlot::Of(world).SetHidden(true);
  PuzzleStage stage = BuildPuzzleStage(world);
  SceneObject* harness = world.CreateObject("CreoManager");
  auto* creo = harness->AddComponent<CreoManager>();
  creo->grid = stage.grid;
  creo->group = stage.group;
  creo->gridSize = kGridSize;
  creo->type = kShape;
  creo->bgSprite = PictureSprite(world, kPicture, kPicturePixelsPerUnit);
  creo->gridScale = kGridScale;
  creo->confetti = MakeConfetti(world)->GetComponent<ParticleBurst>();
  // The harness's own placement effect replaces the level's sparkle.
  if (stage.sparkle) world.Destroy(stage.sparkle);
  if (stage.frame) stage.frame->sprite = PictureSprite(world, "Frames/0", kPicturePixelsPerUnit);

  SceneObject* canvas = MakeCanvas(world);
  SceneObject* reshuffle = LocalizeButton(MakeButton(world, canvas, "ReshuffleButton", {0, -130}, {560, 150},
                                                     Palette::Purple, "RESHUFFLE", 56, "restart", {0.5f, 1}),
                                          "reshuffle");
  // The listener holds a Ref and tests it, so a tap after the manager is destroyed does nothing.
  reshuffle->GetComponent<Button>()->onClick.AddListener([creo = Ref<CreoManager>(creo)] {
    if (creo) creo->Reshuffle();
  });
  creo->shuffleSound = AddSound(world, harness, "Shuffle", "shuffle.wav", 1.0f);
  // The completion sound is the stage's own; only the shuffle sound is added here.
  creo->completeSound = stage.completeSound;
  // Built after the reshuffle button so that it lies above it. Show is not called here, so the
  // card stays hidden until something else calls it.
  CreativeEndCard::Build(world, canvas);
}

}  // namespace jig
