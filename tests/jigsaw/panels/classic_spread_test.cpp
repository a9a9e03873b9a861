// SPREAD in the real scene 2 at 540 × 960, difficulties 2 to 4: every loose piece gets a place of its
// own on screen, clear of the banner and the open menu; and a piece dropped at any window edge or
// under the banner comes back where it can be picked.
#include "jigsaw/panels/classic_spread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/spread_layout.h"
#include "scenarios/classic_table.h"
#include "services/banner_slot.h"

namespace jig {
namespace {

using test::ClassicTable;

// Reference pixels of 1920 under the table: the banner, the menu's handle and its open drawer.
constexpr float kBanner = 150, kHandle = 75, kDrawer = 369;

Rect ScreenRect(const Camera& cam, Rect world) {
  const Vec3 a = cam.WorldToScreenPoint({world.x, world.y, 0});
  const Vec3 b = cam.WorldToScreenPoint({world.xMax(), world.yMax(), 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlap(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

std::vector<SceneObject*> LooseUnits(const ControlUI& ui) {
  std::vector<SceneObject*> units;
  for (Transform* child : ui.newPuzzle->GetTransform().Children()) {
    SceneObject& o = child->Object();
    if (o.CompareTag(kTagLoosePiece) || o.Name() == kGroupName) units.push_back(&o);
  }
  return units;
}

TEST(ClassicSpread, EveryLoosePieceGetsAPlaceOfItsOwnInViewAndClearOfTheStrips) {
  for (int difficulty : {2, 3, 4}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    ClassicTable s(difficulty);
    BannerSlot::Of(s.t.world).SetFilled(true);  // a banner has filled: its strip is over the table
    s.ui->EnableMenuInGame();
    s.t.StepSeconds(0.3f);
    SceneObject* spread = s.t.world.FindIncludingInactive("Canvas/InGameArea/PanelInGame/Drawer/SpreadButton");
    ASSERT_TRUE(spread);
    ASSERT_TRUE(spread->GetComponent<Button>()->Click());
    s.t.StepSeconds(0.4f);
    const float bottom = 960 - (kBanner + kHandle + kDrawer) * 0.5f;
    std::vector<Rect> rects;
    const Rect board = ScreenRect(*s.cam, *DrawnRect(*s.t.world.Find("Board")));
    for (SceneObject* unit : LooseUnits(*s.ui)) {
      const Rect r = ScreenRect(*s.cam, *DrawnRect(*unit));
      EXPECT_GE(r.x, 0) << unit->Name();
      EXPECT_LE(r.xMax(), 540) << unit->Name();
      EXPECT_GE(r.y, 0) << unit->Name();
      EXPECT_LE(r.yMax(), bottom) << unit->Name();
      EXPECT_FALSE(Overlap(r, board)) << unit->Name();
      rects.push_back(r);
    }
    ASSERT_GE(rects.size(), 70u);
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(Overlap(rects[i], rects[j])) << i << " and " << j;
    }
    // The depths were renumbered: the next pick goes in front of them all, far from the near plane.
    EXPECT_GT(s.move->zPos, -1);
  }
}

TEST(ClassicSpread, APieceDroppedAtAWindowEdgeOrUnderTheBannerCanBePickedAgain) {
  ClassicTable s(4);
  BannerSlot::Of(s.t.world).SetFilled(true);
  s.ui->SpreadPieces();
  s.t.StepSeconds(0.4f);
  SceneObject* piece = LooseUnits(*s.ui).front();
  for (Vec2 to : {Vec2{1, 480}, Vec2{539, 480}, Vec2{270, 1}, Vec2{270, 959}, Vec2{100, 930}}) {
    SCOPED_TRACE(std::to_string(to.x) + ", " + std::to_string(to.y));
    const Rect before = ScreenRect(*s.cam, *DrawnRect(*piece));
    s.t.Drag(before.Center(), to);
    s.t.StepSeconds(0.4f);
    const Rect after = ScreenRect(*s.cam, *DrawnRect(*piece));
    EXPECT_GE(after.x, -0.5f);
    EXPECT_LE(after.xMax(), 540.5f);
    EXPECT_GE(after.y, -0.5f);
    EXPECT_LE(after.yMax(), 960 - (kBanner + kHandle) * 0.5f + 0.5f);
    s.t.Down(after.Center());
    s.t.Step();
    EXPECT_EQ(s.move->clickedPiece.Get(), piece);
    s.t.Up(after.Center());
    s.t.Step();
  }
}

// Every loose piece and group and the board, inside the free table: nothing out of reach.
void ExpectAllInReach(const ClassicTable& s) {
  const Rect area = s.move->freeTable();
  std::vector<const SceneObject*> shown{s.t.world.Find("Board")};
  for (SceneObject* unit : LooseUnits(*s.ui)) shown.push_back(unit);
  for (const SceneObject* o : shown) {
    const Rect r = *DrawnRect(*o);
    EXPECT_GE(r.x, area.x - 1e-3f) << o->Name();
    EXPECT_LE(r.xMax(), area.xMax() + 1e-3f) << o->Name();
    EXPECT_GE(r.y, area.y - 1e-3f) << o->Name();
    EXPECT_LE(r.yMax(), area.yMax() + 1e-3f) << o->Name();
  }
}

// A landscape window: the start scatter lands, then the pieces spread out for the window's shape,
// beside the board as well as above and below it; after a resize everything is still in view.
TEST(ClassicSpread, AWideWindowGetsTheTableLaidOutForItsShapeAndAResizeKeepsItInReach) {
  ClassicTable s(3, {1280, 720});
  s.t.StepSeconds(0.6f);
  const Rect board = *DrawnRect(*s.t.world.Find("Board"));
  int beside = 0;
  for (SceneObject* unit : LooseUnits(*s.ui)) {
    const Rect r = *DrawnRect(*unit);
    if (r.y < board.yMax() && r.yMax() > board.y) ++beside;
  }
  EXPECT_GT(beside, 60);  // most of the 140 pieces sit level with the board
  ExpectAllInReach(s);

  s.t.world.SetScreenSize({540, 960});
  s.t.Step(2);
  ExpectAllInReach(s);
}

TEST(SpreadLayout, BoxesPackApartInsideTheAreaAndClearOfTheBoard) {
  std::vector<Vec2> sizes;
  for (int i = 0; i < 60; ++i) sizes.push_back({0.4f + 0.05f * static_cast<float>(i % 3), 0.4f + 0.1f * static_cast<float>(i % 4)});
  sizes.push_back({1.5f, 0.9f});  // a group
  const Rect board{-1.8f, -2.7f, 3.6f, 5.4f};
  for (float aspect : {9.0f / 16.0f, 16.0f / 9.0f}) {
    const SpreadPlan plan = PlanSpread(sizes, board, aspect, 0.02f);
    EXPECT_NEAR(plan.area.width / plan.area.height, aspect, 1e-3f);
    std::vector<Rect> boxes;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const Rect r{plan.corners[i].x, plan.corners[i].y, sizes[i].x, sizes[i].y};
      EXPECT_GE(r.x, plan.area.x);
      EXPECT_LE(r.xMax(), plan.area.xMax());
      EXPECT_GE(r.y, plan.area.y);
      EXPECT_LE(r.yMax(), plan.area.yMax());
      EXPECT_FALSE(Overlap(r, board)) << i;
      for (const Rect& other : boxes) EXPECT_FALSE(Overlap(r, other)) << i;
      boxes.push_back(r);
    }
  }
  // Nothing to lay out: the board alone.
  EXPECT_TRUE(PlanSpread({}, board, 0.5f, 0.02f).corners.empty());
}

}  // namespace
}  // namespace jig
