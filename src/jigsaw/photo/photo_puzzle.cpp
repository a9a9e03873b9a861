/*
 * Turns a cut plan into a puzzle in the world, and moves its table into and out of a state that
 * can be saved. BuildPhotoPuzzle builds from the plan, then either ScatterAroundBoard spreads the
 * pieces or ApplyPhotoTable restores a captured table. Both read the sizes and arrays of
 * AttachPieces, so they must wait until its puzzleWidth is set: at 0 the scatter does nothing and
 * a real saved table is turned down. Tables are stored row by row, index = row · columns + column,
 * while piecesArray is indexed column first.
 */
#include "jigsaw/photo/photo_puzzle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/table_history.h"
#include "jigsaw/table/puzzle_template.h"

namespace jig {
namespace {

// Scatter slots: one piece per slot, slots far enough apart that knobs never overlap, and a gap of
// most of a piece between the board's edge and the first ring.
constexpr float kSlotPitch = 1.3f;  // in piece sizes (the larger side)
constexpr float kBoardGap = 0.9f;
constexpr float kJitter = 0.12f;  // of the pitch
// Loose pieces are scattered at depths just below 0, so a placed piece at 1 lies behind them.
constexpr float kPlacedDepth = 1.0f;

// Membership is read from the parent's name alone, so a group object must keep kGroupName for
// captures to see it.
bool IsGrouped(const SceneObject& piece) {
  const Transform* parent = piece.GetTransform().Parent();
  return parent && parent->Object().Name() == kGroupName;
}

}  // namespace

bool IsEdgeCell(int row, int column, int rows, int columns) {
  return row == 0 || column == 0 || row == rows - 1 || column == columns - 1;
}

int PhotoTableState::PlacedCount() const {
  return static_cast<int>(std::count(placed.begin(), placed.end(), uint8_t{1}));
}

PhotoCutPlan MakePhotoCutPlan(int photoWidth, int photoHeight, int pieces, uint64_t seed) {
  PhotoCutPlan plan;
  plan.grid = ChoosePhotoGrid(photoWidth, photoHeight, pieces);
  // Seed 0 becomes 1, so both give the same cut.
  plan.seed = seed ? seed : 1;
  const float aspect = static_cast<float>(std::max(photoWidth, 1)) / static_cast<float>(std::max(photoHeight, 1));
  // Width over height of one cell: a 1500 x 1000 photo in 12 columns and 8 rows gives 1.5 · 8 / 12
  // = 1, a square piece.
  plan.pieceAspect = aspect * static_cast<float>(plan.grid.rows) / static_cast<float>(plan.grid.columns);
  return plan;
}

SceneObject* BuildPhotoPuzzle(World& world, const PhotoCutPlan& plan, MaterialPtr picture) {
  PuzzleTemplateOptions options;
  options.boardSize = plan.BoardSize();
  options.seed = plan.seed;
  options.pictureMaterial = std::move(picture);
  SceneObject* root = BuildPuzzle(world, {plan.grid.rows, plan.grid.columns}, nullptr, options);
  if (auto* attach = root->GetComponent<AttachPieces>()) {
    // Cell height times aspect is the cell's width, so the snap distance is a fixed share of that.
    attach->snapMarginOverride = kPhotoSnapFraction * kPhotoCellHeight * plan.pieceAspect;
  }
  return root;
}

// A cell without a piece keeps group -1 and placed 0, the same as a loose single piece.
PhotoTableState CapturePhotoTable(const AttachPieces& attach) {
  PhotoTableState s;
  s.columns = attach.puzzleWidth;
  s.rows = attach.puzzleHeight;
  const size_t n = static_cast<size_t>(s.columns) * s.rows;
  s.positions.resize(n);
  s.groups.assign(n, -1);
  s.placed.assign(n, 0);
  std::map<const Transform*, int> groupNumbers;
  for (int i = 0; i < s.rows; ++i) {
    for (int k = 0; k < s.columns; ++k) {
      const SceneObject* piece = attach.piecesArray[k][i].Get();
      if (!piece) continue;
      const size_t index = static_cast<size_t>(i) * s.columns + k;
      s.positions[index] = piece->GetTransform().Position();
      s.placed[index] = piece->CompareTag(kTagPlacedPiece) ? 1 : 0;
      if (IsGrouped(*piece)) {
        const Transform* g = piece->GetTransform().Parent();
        // Groups are numbered from 0 in the order the scan meets them, not by address; a group met
        // before keeps its number, as emplace leaves an existing entry alone.
        auto [it, fresh] = groupNumbers.emplace(g, static_cast<int>(groupNumbers.size()));
        s.groups[index] = it->second;
      }
    }
  }
  return s;
}

PhotoTableState CapturePhotoTable(const AttachPieces& attach, const TableHistory* history) {
  PhotoTableState s = CapturePhotoTable(attach);
  if (history) s.history = history->Saved();
  return s;
}

// All sizes are checked before any piece moves, so false leaves the table untouched.
bool ApplyPhotoTable(AttachPieces& attach, const PhotoTableState& state) {
  const size_t n = static_cast<size_t>(state.columns) * state.rows;
  if (state.columns != attach.puzzleWidth || state.rows != attach.puzzleHeight || state.positions.size() != n ||
      state.groups.size() != n || state.placed.size() != n) {
    return false;
  }
  World& world = attach.GetWorld();
  Transform& root = attach.GetTransform();
  std::map<int, Transform*> groups;
  for (int i = 0; i < state.rows; ++i) {
    for (int k = 0; k < state.columns; ++k) {
      SceneObject* piece = attach.piecesArray[k][i].Get();
      if (!piece) continue;
      const size_t index = static_cast<size_t>(i) * state.columns + k;
      Transform& t = piece->GetTransform();
      if (state.placed[index]) {
        // A placed piece goes to its solved position; its saved position and group are ignored.
        const Vec3 home = attach.initialPiecePosArray[k][i];
        piece->SetTag(std::string(kTagPlacedPiece));
        SetShadowVisible(*piece, false);
        t.SetPosition({home.x, home.y, kPlacedDepth});
        // PhotoPlay takes an empty unplacedPieces as completion and counts progress from it, so
        // restored pieces must leave it too.
        std::erase_if(attach.unplacedPieces, [piece](const Ref<SceneObject>& r) { return r.Get() == piece; });
        continue;
      }
      PlaceInGroup(world, root, groups, t, state.groups[index], state.positions[index]);
    }
  }
  return true;
}

Vec2 ScatterExtent(Vec2 boardSize, int pieces, float pieceAspect) {
  const float pitch = kSlotPitch * kPhotoCellHeight * std::max(pieceAspect, 1.0f);
  // Rings of slots around the board until every piece has one: solve for the ring depth d in
  // (bx + 2d)(by + 2d) − bx·by ≥ pieces · pitch², then add the jitter and half a piece.
  const float bx = boardSize.x + 2 * kBoardGap, by = boardSize.y + 2 * kBoardGap;
  const float need = static_cast<float>(pieces) * pitch * pitch;
  // The positive root of 4d² + 2(bx + by)d = need, plus one pitch to spare. With bx = by = 10 and
  // need = 156 the square root is 32 and d is 3 before the spare: 16 · 16 − 10 · 10 = 156.
  const float d = (-(bx + by) + std::sqrt((bx + by) * (bx + by) + 4 * need)) / 4 + pitch;
  return {bx + 2 * d + pitch, by + 2 * d + pitch};
}

void ScatterAroundBoard(AttachPieces& attach, Vec2 boardSize, uint64_t seed) {
  const int columns = attach.puzzleWidth, rows = attach.puzzleHeight;
  const int n = columns * rows;
  if (n <= 0) return;
  const float pieceW = boardSize.x / static_cast<float>(columns), pieceH = boardSize.y / static_cast<float>(rows);
  const float pitch = kSlotPitch * std::max(pieceW, pieceH);
  // Slot centres must keep a whole piece (knobs included: 1.3 of its size) off the board's rectangle.
  const float keepX = boardSize.x / 2 + kBoardGap * pieceW + 0.65f * pieceW;
  const float keepY = boardSize.y / 2 + kBoardGap * pieceH + 0.65f * pieceH;
  struct Slot {
    Vec2 at;
    float distance, angle;
  };
  std::vector<Slot> slots;
  // Each pass rebuilds the whole grid one step wider until it has enough slots. For 96 unit pieces
  // on a 12 x 8 board the first pass has 15 x 15 = 225 points, drops 103 near the board and keeps
  // 122, so it is enough.
  for (int ring = 1; static_cast<int>(slots.size()) < n; ++ring) {
    slots.clear();
    const int half = static_cast<int>(std::ceil((std::max(keepX, keepY)) / pitch)) + ring;
    for (int gy = -half; gy <= half; ++gy) {
      for (int gx = -half; gx <= half; ++gx) {
        // Odd rows shift by half a pitch, which staggers the slots.
        const Vec2 at{(static_cast<float>(gx) + 0.5f * static_cast<float>(gy & 1)) * pitch,
                      static_cast<float>(gy) * pitch};
        const float outX = std::fabs(at.x) - keepX, outY = std::fabs(at.y) - keepY;
        if (outX < 0 && outY < 0) continue;  // on or too near the board
        slots.push_back({at, std::max(outX, outY), std::atan2(at.y, at.x)});
      }
    }
  }
  // Nearest slots come first, with the angle settling ties, so the cut to n below drops the
  // farthest.
  std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.angle < b.angle;
  });
  slots.resize(static_cast<size_t>(n));

  Random random(seed ^ 0x5CA7'7E12ull);
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Shuffling slot numbers keeps them a permutation: no two pieces share a slot, and the same seed
  // repeats the scatter.
  for (int j = n - 1; j > 0; --j)
    std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(random.Range(0, j + 1))]);
  const Vec3 origin = attach.GetTransform().Position();
  for (int index = 0; index < n; ++index) {
    SceneObject* piece = attach.piecesArray[index % columns][index / columns].Get();
    if (!piece || piece->CompareTag(kTagPlacedPiece)) continue;
    const Vec2 at = slots[static_cast<size_t>(order[static_cast<size_t>(index)])].at;
    const float jx = random.Range(-kJitter, kJitter) * pitch, jy = random.Range(-kJitter, kJitter) * pitch;
    // Small negative depths, all in front of the board and behind the first pick (zPos − 0.01).
    const float z = -0.009f * static_cast<float>(order[static_cast<size_t>(index)] + 1) / static_cast<float>(n + 1);
    // Depth follows the slot number, so no two pieces share one: of 96, slot 0 lies near −0.0001
    // and slot 95 near −0.0089.
    piece->GetTransform().SetPosition({origin.x + at.x + jx, origin.y + at.y + jy, z});
  }
}

}  // namespace jig
