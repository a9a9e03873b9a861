/*
 * Builds the standing parts of the jigsaw table in one pass (camera, board layers, then one
 * template per difficulty) and returns plain pointers to them. The three board layers are children
 * of one object, and a follower component moves that object to the tagged puzzle root on late
 * updates, so the layers themselves need only local depths. The help renderer is shared: the
 * follower sizes it and switches its visibility, while the returned table lets the caller give it
 * a picture.
 */
#include "scenes/jigsaw_table.h"
#include "scenes/ui_kit.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/puzzle_template.h"

namespace jig {
namespace {

using namespace jigsaw_layout;

// Keeps the board and the help picture under the puzzle being played, wherever ControlUI created it,
// and hides them while there is none.
class JigsawBoardFollower final : public Component {
  JIG_COMPONENT(JigsawBoardFollower)

 public:
  Ref<SpriteRenderer> board;
  Ref<SpriteRenderer> frame;
  Ref<SpriteRenderer> help;

  void OnLateUpdate() override {
    // Looked up by tag on each call instead of being cached, so a puzzle that is replaced by
    // another is followed without any rewiring.
    SceneObject* root = GetWorld().FindWithTag(kTagPuzzleRoot);
    if (board) board->SetEnabled(root != nullptr);
    if (frame) frame->SetEnabled(root != nullptr);
    if (help) {
      // The sprite is assigned from outside, so the size is set again each time to keep whatever
      // picture it holds at 3.6 by 5.4 units.
      help->SetSize(kBoardSize);
      if (!root)
        help->SetEnabled(false);
      else if (!help->Enabled())
        help->SetEnabled(true);
    }
    // With no puzzle the board stays at its last place, which does not show because its layers
    // were disabled above.
    if (!root) return;
    const Vec3 p = root->GetTransform().Position();
    // Only x and y follow the root. Holding z at 0 keeps the children's local depths equal to
    // world depths.
    GetTransform().SetPosition({p.x, p.y, 0});
  }
  void Describe(Inspector& in) override {
    in.Field("board", board);
    in.Field("frame", frame);
    in.Field("help", help);
  }
};

}  // namespace

JigsawTable BuildJigsawTable(World& world) {
  JigsawTable table;

  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition(kCameraPosition);
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kCameraOrthographicSize;
  camera->farClip = kCameraFarClip;
  camera->backgroundColor = Color::Rgb(46, 64, 58);
  table.camera = cameraObject;

  // The board: a slightly darker felt where the picture goes, with a thin lighter frame.
  SceneObject* board = world.CreateObject("Board");
  SceneObject* frame = world.CreateObject("Frame", &board->GetTransform());
  // The camera looks from z = -10 towards +z, so larger depths lie farther back: frame 1.009, felt
  // 1.008, help picture 1.004. The sorting orders -20, -19 and -18 repeat that sequence.
  frame->GetTransform().SetLocalPosition({0, 0, kBoardDepth + 0.001f});
  auto* frameRenderer = frame->AddComponent<SpriteRenderer>();
  frameRenderer->sprite = Sprite::Create(SolidTexture("BoardFrame", {120, 140, 128, 255}));
  // 3.68 by 5.48 against the felt's 3.6 by 5.4 leaves a rim of 0.04 on each side.
  frameRenderer->SetSize({kBoardSize.x + 0.08f, kBoardSize.y + 0.08f});
  frameRenderer->sortingOrder = -20;
  SceneObject* felt = world.CreateObject("Felt", &board->GetTransform());
  felt->GetTransform().SetLocalPosition({0, 0, kBoardDepth});
  auto* feltRenderer = felt->AddComponent<SpriteRenderer>();
  feltRenderer->sprite = Sprite::Create(SolidTexture("BoardFelt", {30, 42, 38, 255}));
  feltRenderer->SetSize(kBoardSize);
  feltRenderer->sortingOrder = -19;
  SceneObject* help = world.CreateObject("BackgroundHelp", &board->GetTransform());
  help->GetTransform().SetLocalPosition({0, 0, kHelpDepth});
  auto* helpRenderer = help->AddComponent<SpriteRenderer>();
  helpRenderer->SetSize(kBoardSize);
  helpRenderer->color = Color{1, 1, 1, 0.45f};
  helpRenderer->sortingOrder = -18;
  auto* follower = board->AddComponent<JigsawBoardFollower>();
  follower->board = feltRenderer;
  follower->frame = frameRenderer;
  follower->help = helpRenderer;
  table.board = board;
  table.backgroundHelp = helpRenderer;

  SceneObject* templates = world.CreateObject("PuzzleTemplates");
  // Switched off before the templates are built under it, so they are hidden through their parent
  // from the start.
  templates->SetActive(false);
  PuzzleTemplateOptions options;
  options.boardSize = kBoardSize;
  for (int d = 0; d < kDifficultyCount; ++d) {
    // Each template gets materials of its own, so that a puzzle's picture never shows on another.
    options.pictureMaterial = nullptr;
    options.shadowMaterial = nullptr;
    // Pushed in difficulty order, so an index into the list is the difficulty number.
    table.templates.push_back(BuildPuzzleTemplate(world, d, &templates->GetTransform(), options));
  }
  return table;
}

}  // namespace jig
