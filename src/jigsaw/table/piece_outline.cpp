#include "jigsaw/table/piece_outline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.h"

namespace jig {
namespace {

struct Cubic {
  Vec2 p0, c1, c2, p1;
};

// One knob along the unit edge (0,0) → (1,0), bulging towards +y: a shoulder, a narrowing neck, a
// round head and back. Heights are in units of the shorter cell side, see AppendEdge.
constexpr std::array<Cubic, 6> kKnob = {{
    {{0.00f, 0.00f}, {0.28f, 0.00f}, {0.43f, -0.01f}, {0.44f, 0.08f}},
    {{0.44f, 0.08f}, {0.45f, 0.13f}, {0.36f, 0.13f}, {0.36f, 0.19f}},
    {{0.36f, 0.19f}, {0.36f, 0.26f}, {0.43f, 0.29f}, {0.50f, 0.29f}},
    {{0.50f, 0.29f}, {0.57f, 0.29f}, {0.64f, 0.26f}, {0.64f, 0.19f}},
    {{0.64f, 0.19f}, {0.64f, 0.13f}, {0.55f, 0.13f}, {0.56f, 0.08f}},
    {{0.56f, 0.08f}, {0.57f, -0.01f}, {0.72f, 0.00f}, {1.00f, 0.00f}},
}};

Vec2 Eval(const Cubic& c, float t) {
  const float u = 1 - t;
  return c.p0 * (u * u * u) + c.c1 * (3 * u * u * t) + c.c2 * (3 * u * t * t) + c.p1 * (t * t * t);
}

// The knob's points with its jitter applied: the head moves and grows, the ends stay put.
Vec2 Jitter(Vec2 p, const KnobShape& k) {
  if (p.x <= 0 || p.x >= 1) return p;
  const float x = 0.5f + (p.x - 0.5f) * k.scale + k.shift + k.lean * (p.y / 0.29f);
  return {x, p.y * k.scale};
}

}  // namespace

JigsawCut JigsawCut::Generate(int rows, int columns, Vec2 size, uint64_t seed, int samplesPerCurve) {
  JigsawCut cut;
  cut.rows = std::max(rows, 1);
  cut.columns = std::max(columns, 1);
  cut.size = size;
  // Finer curves where pieces are large on screen; the 4-row board gets the most.
  cut.samples = samplesPerCurve > 0 ? samplesPerCurve : std::clamp(48 / cut.rows, 3, 12);
  Random random(seed);
  auto draw = [&random] {
    KnobShape k;
    k.direction = random.Range(0, 2) == 0 ? -1 : 1;
    k.shift = random.Range(-0.06f, 0.06f);
    k.scale = random.Range(0.88f, 1.08f);
    k.lean = random.Range(-0.03f, 0.03f);
    return k;
  };
  cut.horizontal.resize(static_cast<size_t>(cut.rows - 1) * cut.columns);
  for (KnobShape& k : cut.horizontal) k = draw();
  cut.vertical.resize(static_cast<size_t>(cut.rows) * (cut.columns - 1));
  for (KnobShape& k : cut.vertical) k = draw();
  return cut;
}

Vec2 JigsawCut::CellCenter(int row, int column) const {
  const Vec2 cell = CellSize();
  return {-size.x * 0.5f + (column + 0.5f) * cell.x, size.y * 0.5f - (row + 0.5f) * cell.y};
}

void JigsawCut::AppendEdge(std::vector<Vec2>& out, Vec2 a, Vec2 b, const KnobShape* knob, float side) const {
  out.push_back(a);
  if (!knob) return;
  const Vec2 along = b - a;
  const float length = along.Length();
  const Vec2 dir = along / length;
  const Vec2 normal{-dir.y * side, dir.x * side};
  const Vec2 cell = CellSize();
  const float height = std::min(cell.x, cell.y);
  // Points are generated in the edge's canonical direction so that both pieces sharing it get the
  // very same floats; a reversed edge is walked backwards.
  for (size_t c = 0; c < kKnob.size(); ++c) {
    for (int s = 1; s <= samples; ++s) {
      if (c == kKnob.size() - 1 && s == samples) break;  // b belongs to the next edge
      const Vec2 q = Jitter(Eval(kKnob[c], static_cast<float>(s) / samples), *knob);
      out.push_back(a + dir * (q.x * length) + normal * (q.y * height));
    }
  }
}

std::vector<Vec2> JigsawCut::PieceOutline(int row, int column) const {
  // Corners from the grid lines, so that neighbours compute the very same floats.
  const Vec2 cell = CellSize();
  auto X = [&](int k) { return -size.x * 0.5f + k * cell.x; };
  auto Y = [&](int i) { return size.y * 0.5f - i * cell.y; };
  const Vec2 bl{X(column), Y(row + 1)}, br{X(column + 1), Y(row + 1)}, tr{X(column + 1), Y(row)}, tl{X(column), Y(row)};
  std::vector<Vec2> out;
  out.reserve(4 + 4 * kKnob.size() * samples);

  // Each inner edge is generated left→right (horizontal) or top→bottom (vertical) for both pieces
  // that share it, then reversed for the piece that walks it the other way; `bulge` is the side of
  // that canonical direction the knob lies on.
  auto edge = [&](Vec2 from, Vec2 to, const KnobShape* knob, bool reversed, float bulge) {
    if (!knob) {
      out.push_back(from);
      return;
    }
    std::vector<Vec2> pts;
    if (!reversed) {
      AppendEdge(pts, from, to, knob, bulge);
    } else {
      AppendEdge(pts, to, from, knob, bulge);
      pts.push_back(from);
      std::reverse(pts.begin(), pts.end());
      pts.pop_back();  // `to` belongs to the next edge
    }
    out.insert(out.end(), pts.begin(), pts.end());
  };

  // Bottom edge, walked left → right (canonical). Its knob's +1 points down (to row + 1).
  const KnobShape* below = row < rows - 1 ? &KnobBelow(row, column) : nullptr;
  edge(bl, br, below, false, below ? -static_cast<float>(below->direction) : 0);
  // Right edge, walked bottom → top; canonical is top → bottom. +1 points right (column + 1).
  const KnobShape* right = column < columns - 1 ? &KnobRight(row, column) : nullptr;
  edge(br, tr, right, true, right ? static_cast<float>(right->direction) : 0);
  // Top edge, walked right → left; canonical is left → right. +1 points into this piece (down).
  const KnobShape* above = row > 0 ? &KnobBelow(row - 1, column) : nullptr;
  edge(tr, tl, above, true, above ? -static_cast<float>(above->direction) : 0);
  // Left edge, walked top → bottom (canonical). +1 points into this piece (right).
  const KnobShape* left = column > 0 ? &KnobRight(row, column - 1) : nullptr;
  edge(tl, bl, left, false, left ? static_cast<float>(left->direction) : 0);
  return out;
}

}  // namespace jig
