// The classic jigsaw's real scene 2 in a 540 × 960 window (or another), in play at one difficulty on a plain
// picture, with its camera, view and controller at hand.
//   ClassicTable s(4);  s.ui->SpreadPieces();  s.t.StepSeconds(0.3f);
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/run/engine_context.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/table_camera.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"

namespace jig::test {

struct ClassicTable {
  // dataDir: where the puzzle saves go (none: nothing is saved).
  explicit ClassicTable(int difficulty, Vec2i screen = {540, 960},
                        TexturePtr picture = std::make_shared<Texture>(8, 12, Rgba8{90, 120, 150, 255}),
                        std::string dataDir = {}) {
    EngineContext::Of(t.world).dataDir = std::move(dataDir);
    t.world.SetScreenSize(screen);
    t.world.RegisterScene(2, BuildJigsawScene);
    t.world.LoadSceneNow(2);
    t.Step(2);
    SceneObject* controller = t.world.Find("Controller");
    ui = controller->GetComponent<ControlUI>();
    move = controller->GetComponent<MovePieces>();
    auto* d = controller->GetComponent<ImageDownloadScript>();
    d->puzzleImageList = {std::move(picture)};
    ui->SelectImage(0);
    ui->IniciarPuzzle(difficulty);
    t.Step();
    ui->StartPuzzle();
    t.StepSeconds(0.6f);
    cam = Camera::Main(t.world);
    view = cam->Object().GetComponent<TableCamera>();
  }
  Vec2 WorldAt(Vec2 screen) const {
    const Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
    return {p.x, p.y};
  }
  GameTestWorld t;
  ControlUI* ui = nullptr;
  MovePieces* move = nullptr;
  Camera* cam = nullptr;
  TableCamera* view = nullptr;
};

}  // namespace jig::test
