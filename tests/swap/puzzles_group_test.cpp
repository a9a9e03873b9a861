// The group manager: labels and lists at registration, the shuffle's rules, the completion count
// and callback, the placement effects and the two hints.
#include "swap/puzzles_group.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/text.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"

namespace jig {
namespace {

using test::GameTestWorld;

using Labels = std::set<std::pair<int, int>>;
// Turns a cell into a pair because std::set needs an ordering, which std::pair brings with it.
std::pair<int, int> P(Vec2i v) { return {v.x, v.y}; }

// Counts completions for as long as it lives. The event is global and the handler writes to this
// object, so the destructor must remove it, or a later test's completion would write to a dead
// counter. The key is the object's own address, so a copy would not be subscribed.
struct CompletionCounter {
  CompletionCounter() {
    GlobalGameEvents::OnPuzzleCompleted.Add(this, [this] { ++count; });
  }
  ~CompletionCounter() { GlobalGameEvents::OnPuzzleCompleted.Remove(this); }
  int count = 0;
};

// Counts by the placed flag, not by cell: a piece the shuffle left on its own home still counts as
// unplaced.
int Unplaced(const std::vector<Ref<PuzzleSinglePiece>>& list) {
  int n = 0;
  for (const auto& p : list) n += p->IsInRightPlace() ? 0 : 1;
  return n;
}

// Places the pieces of `list` with swaps (no hints), waiting out each animation, until no more than
// `leave` pieces are unplaced.
void PlaceAll(GameTestWorld& t, const PuzzleStage& stage, const std::vector<Ref<PuzzleSinglePiece>>& list,
              int leave = 0) {
  // The guard bounds the loop at 100 swaps in case swaps stop placing pieces. One swap can place
  // two pieces, so the count may drop past `leave`, for example from 3 to 1 with `leave` at 2;
  // callers check the number they end up with.
  for (int guard = 0; guard < 100 && Unplaced(list) > leave; ++guard) {
    PuzzleSinglePiece* mover = nullptr;
    PuzzleSinglePiece* target = nullptr;
    for (const auto& p : list) {
      if (p->IsInRightPlace()) continue;
      // When another piece holds p's home, swapping with it puts p home, so each such round places
      // at least one piece.
      PuzzleSinglePiece* o = test::OccupantOfHome(stage, *p);
      if (o != p.Get()) {
        mover = p.Get();
        target = o;
        break;
      }
      // Only unplaced partners are taken, so no finished piece is disturbed. After this swap p is
      // away from home and a later round can place it.
      for (const auto& q : list) {  // sitting home unplaced: swap it out first
        if (q.Get() != p.Get() && !q->IsInRightPlace()) {
          mover = p.Get();
          target = q.Get();
          break;
        }
      }
      if (mover) break;
    }
    // Reached when the only unplaced piece already sits on its home and has no free partner. It
    // stays unplaced.
    if (!mover) return;
    mover->Swap(*target, false);
    t.StepSeconds(0.25f);
  }
}

TEST(PuzzlesGroupTest, LabelsHoldTheRowFirstInBuildOrder) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  // The label is the name with its numbers exchanged: "0:2" is column 0, row 2, and its label is
  // {2, 0}. Pieces are built column by column, so the row runs fastest.
  const std::vector<std::pair<std::string, Vec2i>> expected = {{"0:0", {0, 0}}, {"0:1", {1, 0}}, {"0:2", {2, 0}},
                                                               {"1:0", {0, 1}}, {"1:1", {1, 1}}, {"1:2", {2, 1}}};
  const auto pieces = test::Pieces(stage);
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_EQ(pieces[k]->Object().Name(), expected[k].first);
    EXPECT_EQ(pieces[k]->initialGridPos, expected[k].second) << expected[k].first;
    EXPECT_EQ(stage.group->puzzlesInGroup[k].Get(), pieces[k]);
  }
  EXPECT_TRUE(stage.group->puzzlesInGroupReversed.empty());
  // Unlike the labels, the grid size keeps columns first.
  EXPECT_EQ(stage.group->gridSize, (Vec2i{2, 3}));
  EXPECT_EQ(stage.group->puzzlesSwappedLeft, 6);
}

TEST(PuzzlesGroupTest, TriangleGridWithOmittedCellsSplitsUprightAndTurned) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildStagedLevel(t.world, {3, 4}, MasksType::Triangle);
  const auto pieces = test::Pieces(stage);
  ASSERT_EQ(pieces.size(), 10u);
  // Dropping "1:0" and "1:3" keeps the alternation intact: 0:3 is turned, the next piece built is
  // 1:1, upright, and 1:2 is followed by 2:0.
  for (size_t k = 0; k < pieces.size(); ++k) EXPECT_EQ(pieces[k]->isReversed, k % 2 == 1) << k;
  ASSERT_EQ(stage.group->puzzlesInGroup.size(), 5u);
  ASSERT_EQ(stage.group->puzzlesInGroupReversed.size(), 5u);
  // A provisional count of columns x rows until the first swap recounts the real pieces.
  EXPECT_EQ(stage.group->puzzlesSwappedLeft, 12);
  PuzzleSinglePiece* p = stage.group->puzzlesInGroup[0].Get();
  PuzzleSinglePiece* o = test::OccupantOfHome(stage, *p);
  // A piece cannot swap with itself, so if it sits on its own home the next upright piece stands
  // in. Either way both belong to the same orientation.
  if (o == p) o = stage.group->puzzlesInGroup[1].Get();
  p->Swap(*o, false);
  t.StepSeconds(0.25f);
  int placed = 0;
  for (PuzzleSinglePiece* q : pieces) placed += q->IsInRightPlace() ? 1 : 0;
  // The recount starts from the 10 real pieces, not from 12: a swap that places one piece leaves
  // 9, one that places both leaves 8.
  EXPECT_EQ(stage.group->puzzlesSwappedLeft, 10 - placed);
}

struct ShuffleCase {
  MasksType type;
  Vec2i grid;
};

// Checks the shuffle across twelve seeds for each shape. The seed is in the trace, so a failing
// shuffle can be repeated.
TEST(PuzzlesGroupTest, ShufflesMovePiecesOnlyAmongTheirOwnKindOfCell) {
  const ShuffleCase cases[] = {{MasksType::Square, {3, 4}},
                               {MasksType::Circle, {4, 5}},
                               {MasksType::Triangle, {4, 5}},
                               {MasksType::Triangle, {3, 4}}};
  for (const ShuffleCase& c : cases) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(EnumName(c.type)) + " seed " + std::to_string(seed));
      GameTestWorld t(seed);
      PuzzleStage stage = test::BuildStagedLevel(t.world, c.grid, c.type);
      for (const auto* list : {&stage.group->puzzlesInGroup, &stage.group->puzzlesInGroupReversed}) {
        // Sets drop duplicates, so comparing them also proves that no two pieces share a cell: a
        // doubled cell would leave `now` smaller than `homes`.
        Labels homes, now;
        std::set<std::pair<float, float>> homeSpots, spots;
        for (size_t i = 0; i < list->size(); ++i) {
          PuzzleSinglePiece& p = *(*list)[i];
          homes.insert(P(p.initialGridPos));
          now.insert(P(p.currentGridPos));
          // The first shuffle compares with the current cell, which is still the home: only the
          // last piece of a pass may keep it.
          if (i + 1 < list->size()) {
            EXPECT_NE(p.currentGridPos, p.initialGridPos) << p.Object().Name();
          }
          // The cell labels alone would not show a piece whose object stayed behind, so the
          // transform is compared with the recorded position too.
          const Vec3 at = p.GetTransform().Position();
          EXPECT_NEAR(at.x, p.currentWorldPos.x, 1e-5);
          EXPECT_NEAR(at.y, p.currentWorldPos.y, 1e-5);
          // Holds even for a last piece that kept its home cell, because the shuffle does not mark
          // pieces as placed.
          EXPECT_FALSE(p.IsInRightPlace());
        }
        EXPECT_EQ(now, homes) << "pieces land only on cells of their own orientation, one each";
      }
      // A second pass compares with the cells the pieces hold now.
      std::vector<Vec2i> before;
      for (const auto& p : stage.group->puzzlesInGroup) before.push_back(p->currentGridPos);
      stage.group->SimpleReshuffle();
      // The last piece is left out, as it may have to keep the one cell that remains. Writing i +
      // 1 < size also avoids wrapping below zero on an empty list.
      for (size_t i = 0; i + 1 < before.size(); ++i) {
        EXPECT_NE(stage.group->puzzlesInGroup[i]->currentGridPos, before[i]);
      }
    }
  }
}

TEST(PuzzlesGroupTest, ShuffleOfOneNeverMovesAndOfTwoAlwaysExchanges) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    GameTestWorld one(seed);
    PuzzleStage a = test::BuildStagedLevel(one.world, {1, 1}, MasksType::Square);
    ASSERT_EQ(a.group->puzzlesInGroup.size(), 1u);
    // The only piece is also the last of its pass, so it may keep its cell, and there is no other
    // cell to take.
    EXPECT_EQ(a.group->puzzlesInGroup[0]->currentGridPos, (Vec2i{0, 0}));

    GameTestWorld two(seed);
    PuzzleStage b = test::BuildStagedLevel(two.world, {1, 2}, MasksType::Square);
    ASSERT_EQ(b.group->puzzlesInGroup.size(), 2u);
    // The first piece may not keep {0, 0}, so it must take {1, 0}, which leaves {0, 0} for the
    // second whatever the seed.
    EXPECT_EQ(b.group->puzzlesInGroup[0]->currentGridPos, (Vec2i{1, 0}));
    EXPECT_EQ(b.group->puzzlesInGroup[1]->currentGridPos, (Vec2i{0, 0}));
  }
}

TEST(PuzzlesGroupTest, EveryOrderOfAListCanComeOut) {
  // Three pieces: the first two always leave their cells, the last may keep its own, so exactly
  // these three orders can come out (and each does).
  std::set<std::vector<int>> seen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    GameTestWorld t(seed);
    PuzzleStage stage = test::BuildStagedLevel(t.world, {1, 3}, MasksType::Square);
    std::vector<int> order;
    // In a grid one column wide the label's x, the row, identifies the cell by itself.
    for (const auto& p : stage.group->puzzlesInGroup) order.push_back(p->currentGridPos.x);
    seen.insert(order);
  }
  // If piece 0 takes row 2, piece 1 cannot keep row 1 and takes 0, which gives {2, 0, 1}. If piece
  // 0 takes row 1, piece 1 may take 2 or 0, which gives the other two.
  const std::set<std::vector<int>> expected = {{1, 2, 0}, {2, 0, 1}, {1, 0, 2}};
  EXPECT_EQ(seen, expected);
}

TEST(PuzzlesGroupTest, PlacingTheLastPieceCompletesThePuzzleOnce) {
  GameTestWorld t;
  // Subscribed before the level exists, so a completion raised too early, during building, would
  // be counted as well.
  CompletionCounter completions;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  const int drags = test::SolveByDragging(t, stage);
  // Guards against a level that starts out solved, which would make the checks below prove nothing
  // about dragging.
  EXPECT_GT(drags, 0);
  for (PuzzleSinglePiece* p : test::Pieces(stage)) EXPECT_TRUE(p->IsInRightPlace()) << p->Object().Name();
  // Leaves time for the last swap to finish and for a second completion, if there were one, to
  // show up in the count.
  t.StepSeconds(0.5f);
  EXPECT_EQ(completions.count, 1);
  EXPECT_EQ(stage.group->puzzlesSwappedLeft, 0);
  int wins = 0;
  for (const LogLine& line : t.log.Lines()) wins += line.text == "game win!" && line.level == LogLevel::Info;
  EXPECT_EQ(wins, 1);
}

// Finds the running effects among the root objects by name. The template is passed in to be left
// out, since it may carry the same name. The pointers last only until the effects remove
// themselves, so the test calls this again after stepping.
std::vector<SceneObject*> Sparkles(World& world, const SceneObject* templ) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : world.Roots()) {
    if (root != templ && root->Name() == "PlacedSparkle" && root->ActiveSelf()) out.push_back(root);
  }
  return out;
}

TEST(PuzzlesGroupTest, APlacingSwapThrowsOneSparklePerPlacedPiece) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  const auto& list = stage.group->puzzlesInGroup;
  PlaceAll(t, stage, list, 2);
  std::vector<PuzzleSinglePiece*> left;
  for (const auto& p : list) {
    if (!p->IsInRightPlace()) left.push_back(p.Get());
  }
  ASSERT_EQ(left.size(), 2u);
  // The last two free pieces sit on each other's home: their swap places both.
  ASSERT_EQ(test::OccupantOfHome(stage, *left[0]), left[1]);
  ASSERT_EQ(test::OccupantOfHome(stage, *left[1]), left[0]);
  t.StepSeconds(2.0f);  // the earlier effects have burnt out and removed themselves
  ASSERT_TRUE(Sparkles(t.world, stage.sparkle).empty());

  left[0]->Swap(*left[1], false);
  // Just past the 0.2 s swap: the effects have been thrown but are still burning.
  t.StepSeconds(0.22f);
  const auto effects = Sparkles(t.world, stage.sparkle);
  ASSERT_EQ(effects.size(), 2u);
  for (PuzzleSinglePiece* p : left) {
    // Each effect lies one unit lower in z than its piece. The order of the roots says nothing
    // about which effect belongs to which piece, so every effect is searched.
    const Vec3 want = p->GetTransform().Position() - Vec3{0, 0, 1};
    bool found = false;
    for (SceneObject* e : effects) found = found || NearlyEqual(e->GetTransform().Position(), want, 1e-4f);
    EXPECT_TRUE(found) << p->Object().Name();
    EXPECT_TRUE(p->IsInRightPlace());
  }
  EXPECT_TRUE(effects[0]->GetComponent<ParticleBurst>()->IsPlaying());
  t.StepSeconds(2.0f);
  EXPECT_TRUE(Sparkles(t.world, stage.sparkle).empty());
}

TEST(PuzzlesGroupTest, WithoutAnEffectTemplatePlacingShowsNothingAndNothingFails) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  stage.group->particles = nullptr;
  // Taken after the level is built, so any object that placing creates and leaves behind changes
  // the count.
  const size_t objects = t.world.ObjectCount();
  PlaceAll(t, stage, stage.group->puzzlesInGroup);
  EXPECT_EQ(t.world.ObjectCount(), objects);
  EXPECT_EQ(stage.group->puzzlesSwappedLeft, 0);
}

// A staged level whose group shows its hints in a label.
struct HintStage {
  // The label has to be connected before Initialize, because the tests expect it to show the
  // starting count as soon as the level is built. The world owns the label's object, so `t` must
  // outlive this stage.
  explicit HintStage(GameTestWorld& t, Vec2i grid = {2, 3}, MasksType type = MasksType::Square)
      : stage(BuildPuzzleStage(t.world)) {
    label = t.world.CreateObject("HintsCount")->AddComponent<Text>();
    stage.group->hintsCountText = label;
    stage.grid->Initialize(grid, type, test::TestPicture(t.world), 0.7f);
  }
  PuzzleStage stage;
  Text* label = nullptr;
};

TEST(HintTest, TwoHintsEachPlaceTheFirstFreePieceThenNoMore) {
  GameTestWorld t;
  HintStage h(t);
  PuzzlesGroup& group = *h.stage.group;
  EXPECT_EQ(h.label->text, "2");
  // These are the label's texts after the first and the second hint, so the loop uses up both.
  for (const char* expected : {"1", "0"}) {
    PuzzleSinglePiece* first = nullptr;
    // Repeats the group's choice from outside: the first unplaced piece in list order, not a
    // random one. It must be found before the hint, which places it.
    for (const auto& p : group.puzzlesInGroup) {
      if (!p->IsInRightPlace()) {
        first = p.Get();
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    group.MoveRandomPuzzlePieceToRightPlace();
    EXPECT_TRUE(first->IsInRightPlace());
    EXPECT_EQ(h.label->text, expected);
    t.StepSeconds(0.25f);
    // It ends on its home cell, where its stencil stays.
    Transform* stencil = h.stage.masksParent->GetTransform().Find(first->Object().Name());
    ASSERT_NE(stencil, nullptr);
    EXPECT_TRUE(NearlyEqual(first->GetTransform().Position(), stencil->Position(), 1e-4f));
  }
  // A snapshot for the third request, which must change nothing: no piece moves or gets placed,
  // and the count stays at 0 and does not go to -1.
  std::vector<Vec2i> cells;
  for (const auto& p : group.puzzlesInGroup) cells.push_back(p->currentGridPos);
  const int unplaced = Unplaced(group.puzzlesInGroup);
  group.MoveRandomPuzzlePieceToRightPlace();
  t.StepSeconds(0.25f);
  EXPECT_EQ(group.hintsCount, 0);
  EXPECT_EQ(h.label->text, "0");
  EXPECT_EQ(Unplaced(group.puzzlesInGroup), unplaced);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(group.puzzlesInGroup[i]->currentGridPos, cells[i]);
}

TEST(HintTest, ASecondHintWhileTheFirstStillMovesLeavesEveryPieceOnItsOwnCell) {
  for (MasksType type : {MasksType::Square, MasksType::Triangle}) {
    SCOPED_TRACE(static_cast<int>(type));
    GameTestWorld t;
    HintStage h(t, {3, 4}, type);
    PuzzlesGroup& group = *h.stage.group;
    // The first hint's piece a sits on b's home, so its target moves onto b's home and the second
    // hint (for b) swaps with that target while it is still on its way.
    PuzzleSinglePiece& a = *group.puzzlesInGroup[0];
    PuzzleSinglePiece& b = *group.puzzlesInGroup[1];
    // Puts b on its home and then trades, so that a stands on b's home. If that trade happened to
    // put b on a's home, b trades again with a third piece, because the hint's swap partner has to
    // be neither a nor b.
    test::SitOnHome(h.stage, b);
    test::TradePlaces(a, b);
    if (test::OccupantOfHome(h.stage, a) == &b) test::TradePlaces(b, *group.puzzlesInGroup[2]);
    PuzzleSinglePiece* moving = test::OccupantOfHome(h.stage, a);
    ASSERT_NE(moving, &a);
    ASSERT_NE(moving, &b);
    ASSERT_EQ(test::OccupantOfHome(h.stage, b), &a);
    t.Step(2);

    // Piece a is first in the list, so it gets this hint. It leaves b's home for its own, and the
    // partner sets off for b's home in exchange.
    group.MoveRandomPuzzlePieceToRightPlace();
    t.StepSeconds(0.05f);  // well inside the first hint's 0.2 s swap
    // Cells change hands when a swap starts, not when it ends, so the partner already counts as
    // the occupant of b's home while it is still moving.
    ASSERT_EQ(test::OccupantOfHome(h.stage, b), moving);
    ASSERT_FALSE(b.IsInRightPlace());
    group.MoveRandomPuzzlePieceToRightPlace();
    EXPECT_EQ(group.hintsCount, 0);
    // Long enough for both swaps to end, as the check for pieces at rest needs.
    t.StepSeconds(0.5f);
    EXPECT_TRUE(a.IsInRightPlace());
    EXPECT_TRUE(b.IsInRightPlace());
    EXPECT_EQ(test::RestingFaults(h.stage), "");
  }
}

TEST(HintTest, WithEveryUprightPiecePlacedAHintPlacesTheFirstFreeTurnedOne) {
  GameTestWorld t;
  HintStage h(t, {4, 5}, MasksType::Triangle);
  PuzzlesGroup& group = *h.stage.group;
  // Uses swaps so that no hint is spent on the way: the count is still 2 before the request and
  // must be 1 after it.
  PlaceAll(t, h.stage, group.puzzlesInGroup);
  ASSERT_EQ(Unplaced(group.puzzlesInGroup), 0);
  PuzzleSinglePiece* firstTurned = nullptr;
  for (const auto& p : group.puzzlesInGroupReversed) {
    if (!p->IsInRightPlace()) {
      firstTurned = p.Get();
      break;
    }
  }
  ASSERT_NE(firstTurned, nullptr);
  group.MoveRandomPuzzlePieceToRightPlace();
  EXPECT_TRUE(firstTurned->IsInRightPlace());
  EXPECT_EQ(group.hintsCount, 1);
}

TEST(HintTest, AHintForAPieceLeftOnItsHomeCellPlacesItWithoutMovingIt) {
  GameTestWorld t;
  HintStage h(t);
  PuzzlesGroup& group = *h.stage.group;
  PuzzleSinglePiece& first = *group.puzzlesInGroup[0];
  // Sets up the state a shuffle can leave behind for the last piece of a pass: on its home cell
  // but not yet marked as placed.
  test::SitOnHome(h.stage, first);
  ASSERT_EQ(first.currentGridPos, first.initialGridPos);
  ASSERT_FALSE(first.IsInRightPlace());
  const Vec3 at = first.GetTransform().Position();
  std::vector<Vec2i> others;
  for (const auto& p : group.puzzlesInGroup) others.push_back(p->currentGridPos);
  group.MoveRandomPuzzlePieceToRightPlace();
  EXPECT_TRUE(first.IsInRightPlace());
  t.StepSeconds(0.3f);
  // By now any swap would have ended, so a piece that had been moved away would be seen here. The
  // other pieces must also keep their cells.
  EXPECT_TRUE(NearlyEqual(first.GetTransform().Position(), at, 1e-5f));
  for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(group.puzzlesInGroup[i]->currentGridPos, others[i]);
  // A hint that moves nothing still costs one of the two.
  EXPECT_EQ(h.label->text, "1");
}

}  // namespace
}  // namespace jig
