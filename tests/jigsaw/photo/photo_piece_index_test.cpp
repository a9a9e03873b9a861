#include "jigsaw/table/photo_piece_index.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "jigsaw/table/jigsaw_names.h"
#include "photo_test_support.h"

namespace jig {
namespace {

// The index must answer every press exactly as the full ray cast over all colliders would, loose
// pieces only: over scattered, grouped, hidden and placed pieces, on the table and off it.
TEST(PhotoPieceIndex, PicksWhatTheFullRayCastPicksAmongLoosePieces) {
  test::TempDir dir;
  test::PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 300});
  ASSERT_TRUE(w.StepUntilPlaying());
  AttachPieces& a = *w.Attach();
  // Some pieces home (placed), a block piled up in the middle of the scatter, the inner pieces hidden.
  for (int k = 0; k < 6; ++k)
    w.t.DragWorld(a.piecesArray[k][0]->GetTransform().Position(), a.initialPiecePosArray[k][0]);
  Random random(3);
  const Vec3 pile = a.piecesArray[10][10]->GetTransform().Position();
  for (int n = 0; n < 30; ++n) {
    SceneObject* p = a.piecesArray[random.Range(0, a.puzzleWidth)][random.Range(1, a.puzzleHeight)].Get();
    if (p->CompareTag(kTagLoosePiece)) {
      p->GetTransform().SetPosition(pile +
                                    Vec3{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), -0.5f + n * 0.01f});
    }
  }
  Camera* cam = Camera::Main(w.t.world);
  for (const bool edgesOnly : {false, true}) {
    SCOPED_TRACE(edgesOnly ? "edges only" : "all pieces");
    w.Play()->SetEdgeFilter(edgesOnly);
    PhotoPieceIndex index;
    index.Rebuild(a);
    int hits = 0;
    for (int n = 0; n < 4000; ++n) {
      const Vec2 screen{random.Range(0.0f, 1080.0f), random.Range(0.0f, 1920.0f)};
      const Ray ray = cam->ScreenPointToRay(screen);
      const auto full = Physics3D::Of(w.t.world).Raycast(ray);
      const bool fullLoose = full && full->collider->Object().CompareTag(kTagLoosePiece);
      const auto fast = index.Pick(ray);
      ASSERT_EQ(fast.has_value(), fullLoose) << screen.x << "," << screen.y;
      if (!fast) continue;
      ++hits;
      EXPECT_EQ(fast->collider, full->collider);
      EXPECT_FLOAT_EQ(fast->distance, full->distance);
    }
    EXPECT_GT(hits, edgesOnly ? 50 : 400);  // the sample really lands on pieces
  }
}

}  // namespace
}  // namespace jig
