/*
 * Answers which loose piece a pointer ray hits by way of a uniform grid on the table's xy plane.
 * Rebuild records the world box of each eligible piece and files its entry number under the cells
 * it covers; Pick turns the ray into a range of cells and tests the colliders listed there. Cells
 * and depth range are as old as the last Rebuild, while the exact test reads each collider's
 * current transform, so a moved piece can be missed in its new place until Rebuild runs again.
 */
#include "jigsaw/table/photo_piece_index.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_3d.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"

namespace jig {
namespace {

// Bounds the grid's memory when a few pieces lie far apart: a span of 1024 units forces cells at
// least 2 wide, which gives at most 513 columns with the extra one Rebuild adds.
constexpr int kMaxCellsPerSide = 512;

// Takes all eight corners through the transform, since after a rotation any of them may be the
// extreme one. The bits of i pick the signs: i = 5 (binary 101) is +x, -y, +z.
void WorldBounds(const BoxCollider& box, Vec3& lo, Vec3& hi) {
  const Mat4& m = box.GetTransform().LocalToWorld();
  const Vec3 half = {std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = m.TransformPoint(
        box.center + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // The first corner seeds both bounds, so whatever the caller passed in lo and hi does not
    // matter.
    if (i == 0) lo = hi = c;
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
}

}  // namespace

// The origin, cell size and depth range keep their old values; Pick returns on empty entries
// before it reads them.
void PhotoPieceIndex::Clear() {
  entries.clear();
  cellStart.clear();
  cellEntries.clear();
  columns = rows = 0;
}

// Starts from nothing each time, so entries of pieces that have since been placed or hidden go.
// Pick does not check tag, activity or the enabled flag again: a change to any of these needs a
// Rebuild too.
void PhotoPieceIndex::Rebuild(const AttachPieces& attach) {
  Clear();
  float pieceSize = 0;
  for (int i = 0; i < attach.puzzleHeight; ++i) {
    for (int k = 0; k < attach.puzzleWidth; ++k) {
      SceneObject* piece = attach.piecesArray[k][i].Get();
      if (!piece || !piece->ActiveInHierarchy() || !piece->CompareTag(kTagLoosePiece)) continue;
      auto* box = piece->GetComponent<BoxCollider>();
      if (!box || !box->Enabled()) continue;
      // The order is the piece's row-major number, used to break ties in Pick: on a puzzle 10
      // wide, row 2, column 3 gives 23.
      Entry e{box, {}, {}, i * attach.puzzleWidth + k};
      WorldBounds(*box, e.lo, e.hi);
      pieceSize = std::max({pieceSize, e.hi.x - e.lo.x, e.hi.y - e.lo.y});
      entries.push_back(e);
    }
  }
  // The bounds below start from the first entry, so there must be one.
  if (entries.empty()) return;
  Vec3 lo = entries.front().lo, hi = entries.front().hi;
  for (const Entry& e : entries) {
    lo = {std::min(lo.x, e.lo.x), std::min(lo.y, e.lo.y), std::min(lo.z, e.lo.z)};
    hi = {std::max(hi.x, e.hi.x), std::max(hi.y, e.hi.y), std::max(hi.z, e.hi.z)};
  }
  zLo = lo.z, zHi = hi.z;
  origin = {lo.x, lo.y};
  // About one piece a cell: each piece lands in one to four cells, each cell holds a few pieces.
  cellSize = std::max({pieceSize, (hi.x - lo.x) / kMaxCellsPerSide, (hi.y - lo.y) / kMaxCellsPerSide, 1e-4f});
  // The extra column takes the far edge: a span of 9 with cells of 3 gives 4 columns, and a box
  // ending exactly at 9 falls in column 3.
  columns = std::max(1, static_cast<int>((hi.x - lo.x) / cellSize) + 1);
  rows = std::max(1, static_cast<int>((hi.y - lo.y) / cellSize) + 1);
  // Two passes (count, then fill) into one packed array: no allocation per cell.
  const size_t cellCount = static_cast<size_t>(columns) * rows;
  // One element longer than the cells, so that the last cell also has an end. Counts go in one
  // place late, at c + 1, which lets the running sum turn them into starts in place.
  cellStart.assign(cellCount + 1, 0);
  // Both passes go through this one function, so the fill writes exactly as many numbers per cell
  // as were counted. The clamps keep rounding at the edges from leaving the grid.
  auto forCells = [&](const Entry& e, auto&& visit) {
    const int x0 = std::clamp(static_cast<int>((e.lo.x - origin.x) / cellSize), 0, columns - 1);
    const int x1 = std::clamp(static_cast<int>((e.hi.x - origin.x) / cellSize), 0, columns - 1);
    const int y0 = std::clamp(static_cast<int>((e.lo.y - origin.y) / cellSize), 0, rows - 1);
    const int y1 = std::clamp(static_cast<int>((e.hi.y - origin.y) / cellSize), 0, rows - 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(y) * columns + x);
    }
  };
  for (const Entry& e : entries) forCells(e, [&](size_t c) { ++cellStart[c + 1]; });
  // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 1 is empty and cell
  // 2 owns places 2 to 4.
  for (size_t c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
  cellEntries.resize(static_cast<size_t>(cellStart[cellCount]));
  // A copy of the starts serves as write positions; advancing cellStart itself would lose the
  // ranges Pick reads.
  std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
  for (int n = 0; n < static_cast<int>(entries.size()); ++n) {
    forCells(entries[static_cast<size_t>(n)], [&](size_t c) { cellEntries[static_cast<size_t>(fill[c]++)] = n; });
  }
}

std::optional<RaycastHit> PhotoPieceIndex::Pick(const Ray& ray) const {
  if (entries.empty()) return std::nullopt;
  const float length = ray.direction.Length();
  // Written as a negated comparison so that a NaN length is turned away along with zero.
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  // With a unit direction the hit's t is a distance in world units, whatever length the caller's
  // direction had.
  const Ray unit{ray.origin, ray.direction / length};
  // The ray's footprint on the plane while it crosses the pieces' depth range.
  Vec2 a{unit.origin.x, unit.origin.y}, b = a;
  if (std::fabs(unit.direction.z) > 1e-6f) {
    const float t0 = (zLo - unit.origin.z) / unit.direction.z, t1 = (zHi - unit.origin.z) / unit.direction.z;
    // Crossings behind the origin are pulled up to it, as the ray does not reach them. Which point
    // has the smaller x or y depends on the ray's slant, hence the min and max below.
    const Vec3 p0 = unit.origin + unit.direction * std::max(t0, 0.0f),
               p1 = unit.origin + unit.direction * std::max(t1, 0.0f);
    a = {std::min(p0.x, p1.x), std::min(p0.y, p1.y)};
    b = {std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
  } else {
    // A ray along the plane: every cell it could cross.
    a = origin;
    b = {origin.x + cellSize * columns, origin.y + cellSize * rows};
  }
  // Floor rather than a plain cast, which rounds towards zero: a footprint ending half a cell left
  // of the grid must give x1 = -1 and an empty loop, not column 0.
  const int x0 = std::max(0, static_cast<int>(std::floor((a.x - origin.x) / cellSize)));
  const int x1 = std::min(columns - 1, static_cast<int>(std::floor((b.x - origin.x) / cellSize)));
  const int y0 = std::max(0, static_cast<int>(std::floor((a.y - origin.y) / cellSize)));
  const int y1 = std::min(rows - 1, static_cast<int>(std::floor((b.y - origin.y) / cellSize)));
  std::optional<RaycastHit> best;
  int bestOrder = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(y) * columns + x;
      for (int j = cellStart[c]; j < cellStart[c + 1]; ++j) {
        const int n = cellEntries[static_cast<size_t>(j)];
        const Entry& e = entries[static_cast<size_t>(n)];
        BoxCollider* collider = e.collider.Get();
        // The collider may have gone since the last Rebuild.
        if (!collider) continue;
        const BoxCollider& box = *collider;
        const auto t = RayIntersectsBox(unit, box.GetTransform().LocalToWorld(), box.center, box.size);
        if (!t) continue;
        // A piece covering several cells can be tested more than once; its repeat has the same
        // distance and order and so changes nothing.
        if (!best || *t < best->distance || (*t == best->distance && e.order < bestOrder)) {
          best = RaycastHit{collider, *t, {}};
          bestOrder = e.order;
        }
      }
    }
  }
  if (best) best->point = unit.origin + unit.direction * best->distance;
  return best;
}

}  // namespace jig
