#include "engine/render/world_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_writer.h"
#include "engine/render/ink_rects.h"
#include "engine/render/opaque_rects.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer_base.h"
#include "engine/render/sprite_mask.h"

namespace jig {
namespace {

struct MaskEntry {
  MaskQuad quad;
  bool custom;
  int front;
  int back;
  bool ActsOn(int order) const { return !custom || (back < order && order <= front); }
};

// A box in the camera's normalised device coordinates (x, y in -1..1 on screen).
struct ScreenBox {
  float minX, minY, maxX, maxY;
  bool Overlaps(const ScreenBox& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
};

constexpr float kUnbounded = 1e30f;

// The screen box of world points under a camera's matrix. A point at or behind the eye of a perspective
// camera has no place on screen, so the box then covers everything: it may meet any mask.
template <size_t N>
ScreenBox ScreenBoxOf(const Mat4& viewProjection, const std::array<Vec3, N>& points) {
  const auto& m = viewProjection.m;
  ScreenBox box{kUnbounded, kUnbounded, -kUnbounded, -kUnbounded};
  for (const Vec3& p : points) {
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 1e-6f)) return {-kUnbounded, -kUnbounded, kUnbounded, kUnbounded};
    const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const float y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    box.minX = std::min(box.minX, x);
    box.maxX = std::max(box.maxX, x);
    box.minY = std::min(box.minY, y);
    box.maxY = std::max(box.maxY, y);
  }
  return box;
}

// The screen box of a world box; a flat one (every sprite) needs only its four corners.
ScreenBox ScreenBoxOfBox(const Mat4& viewProjection, const Aabb& b) {
  if (b.min.z == b.max.z) {
    const std::array<Vec3, 4> c{Vec3{b.min.x, b.min.y, b.min.z}, Vec3{b.max.x, b.min.y, b.min.z},
                                Vec3{b.max.x, b.max.y, b.min.z}, Vec3{b.min.x, b.max.y, b.min.z}};
    return ScreenBoxOf(viewProjection, c);
  }
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i) {
    c[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
  }
  return ScreenBoxOf(viewProjection, c);
}

// A uniform grid over the screen holding the masks by the cells their boxes touch, so a renderer finds
// the masks it overlaps without looking at every mask: for a puzzle grid that is its few neighbours.
// Boxes reaching past the screen are held by the edge cells, so overlapping boxes always share a cell.
class MaskGrid {
 public:
  void Build(const std::vector<ScreenBox>& boxes) {
    const size_t n = boxes.size();
    cellsPerSide = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))), 1, 64);
    const size_t cellCount = static_cast<size_t>(cellsPerSide) * cellsPerSide;
    start.assign(cellCount + 1, 0);
    for (const ScreenBox& b : boxes) ForCells(b, [&](size_t cell) { ++start[cell + 1]; });
    for (size_t i = 1; i <= cellCount; ++i) start[i] += start[i - 1];
    entries.resize(start[cellCount]);
    fill.assign(start.begin(), start.end() - 1);
    for (uint32_t i = 0; i < n; ++i) ForCells(boxes[i], [&](size_t cell) { entries[fill[cell]++] = i; });
  }
  // Calls f(maskIndex) for every mask sharing a cell with `box`; a mask may come more than once.
  template <typename F>
  void ForCandidates(const ScreenBox& box, F f) const {
    ForCells(box, [&](size_t cell) {
      for (uint32_t k = start[cell]; k < start[cell + 1]; ++k) f(entries[k]);
    });
  }

 private:
  int CellOf(float ndc) const {
    const float c =
        std::clamp((ndc + 1.0f) * 0.5f * static_cast<float>(cellsPerSide), 0.0f, static_cast<float>(cellsPerSide - 1));
    return static_cast<int>(c);
  }
  template <typename F>
  void ForCells(const ScreenBox& b, F f) const {
    const int x0 = CellOf(b.minX), x1 = CellOf(b.maxX), y0 = CellOf(b.minY), y1 = CellOf(b.maxY);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(y) * cellsPerSide + x);
    }
  }

  int cellsPerSide = 1;
  std::vector<uint32_t> start;
  std::vector<uint32_t> fill;
  std::vector<uint32_t> entries;
};

struct RendererEntry {
  int order;
  float distance;
  uint64_t id;
  const Renderer* renderer;
};

// What batching needs to know of a quad to draw it in the same call as another one.
struct QuadKey {
  const Texture* texture = nullptr;
  ShadeMode shade = ShadeMode::Textured;
  BlendMode blend = BlendMode::Alpha;
  StencilTest stencil = StencilTest::None;
  bool operator==(const QuadKey&) const = default;
};

// One renderer's commands and what it needs from the stencil.
struct DrawUnit {
  uint32_t firstCommand = 0, commandCount = 0;  // in the staged list
  uint32_t firstMask = 0, maskCount = 0;        // in unitMasks; none for StencilTest::None
  ScreenBox box{};
  StencilTest stencil = StencilTest::None;
  bool batchable = false;  // all its commands are quads of one key
  QuadKey key;
  uint32_t nextInGroup = ~0u;
  const Renderer* renderer = nullptr;
  bool occludes = false;  // its quad hides everything drawn before it inside `hidden`
  ScreenBox hidden{};
  uint32_t emitIndex = 0;
};

// Units drawn together at one place of the frame: one stencil pass (the union of their masks) and
// their quads back to back, which the backend then draws in a call per texture and state.
struct DrawGroup {
  uint32_t firstUnit = 0, lastUnit = 0, unitCount = 0;
  ScreenBox box{};
  StencilTest stencil = StencilTest::None;
  bool batchable = false;
  QuadKey key;
  bool sharesPreviousPass = false;  // draws against the pass of the stencil group before it
  bool sealed = false;              // its pass is shared as it is: nothing more may join it
  bool merged = false;              // a second stencil unit joined, so its pass is a union
  ScreenBox passBox{};              // where the quads drawn through its pass lie, sharers included
};

// Scratch vectors kept by the world between frames so a steady frame allocates nothing.
class WorldDrawScratch final : public WorldService {
 public:
  using WorldService::WorldService;
  std::vector<Camera*> cameras;
  std::vector<MaskEntry> masks;
  std::vector<RendererEntry> entries;
  std::vector<uint32_t> acting;      // mask indices acting on the current renderer
  std::vector<ScreenBox> maskBoxes;  // per mask, through the current camera
  std::vector<uint32_t> seenStamp;   // per mask: the query that last found it
  uint32_t stamp = 0;
  MaskGrid grid;
  // Batching: the renderers' commands go to `staged` first and reach the frame grouped (see Schedule).
  DrawList staged;
  std::vector<DrawUnit> units;
  std::vector<uint32_t> unitMasks;  // acting mask indices of every unit, by range
  std::vector<DrawGroup> groups;
  // The current camera, for cutting mask quads down to where they are read.
  Mat4 viewProjection;
  bool cutMasks = false;
  float padX = 0, padY = 0;  // two pixels, in device units
  std::vector<std::pair<uint32_t, QuadPart>> cutPass;
  float screenW = 1080, screenH = 1920;
  bool cullHidden = false;
  std::vector<std::pair<uint32_t, ScreenBox>> occluders;  // (emission index, hidden box)
  InkRects* ink = nullptr;  // while culling: leaves out the transparent parts of textured quads
  std::vector<uint32_t> repaintedBy;
};

bool Visible(const Component& c) { return c.IsActiveAndEnabled() && !c.Object().IsDestroyPending(); }

void CollectMasks(const RenderRegistry& registry, std::vector<MaskEntry>& out) {
  out.clear();
  for (const SpriteMask* mask : registry.Masks()) {
    // A mask without a sprite covers nothing, which is the same as not acting at all.
    if (!Visible(*mask) || !mask->sprite) continue;
    MaskEntry e;
    e.quad.corners = mask->WorldCorners();
    e.quad.uvs = SpriteQuadUvs(mask->sprite.get());
    e.quad.texture = mask->sprite->texture.get();
    e.quad.alphaCutoff = mask->alphaCutoff;
    e.quad.sourceId = mask->Object().InstanceId();
    e.custom = mask->isCustomRangeActive;
    e.front = mask->frontSortingOrder;
    e.back = mask->backSortingOrder;
    out.push_back(e);
  }
}

// How far back a unit looks for a group to join, and how large a stencil group may grow: enough for
// a scattered puzzle to fall into a few calls, small enough that a frame stays linear in its pieces.
constexpr size_t kGroupsLookedBack = 8;
constexpr uint32_t kMaxStencilGroupUnits = 48;

std::span<const uint32_t> MasksOf(const WorldDrawScratch& s, const DrawUnit& u) {
  return {s.unitMasks.data() + u.firstMask, u.maskCount};
}

bool SameMasks(const WorldDrawScratch& s, const DrawUnit& a, const DrawUnit& b) {
  const auto ma = MasksOf(s, a), mb = MasksOf(s, b);
  return std::equal(ma.begin(), ma.end(), mb.begin(), mb.end());
}

// A stencil unit may share a group's pass only when neither reaches the other: its quads stay clear of
// the group's quads and of their masks, and its masks stay clear of the group's quads. Each then sees,
// inside its own box, exactly the masks that act on it.
bool StencilCanJoin(const WorldDrawScratch& s, const DrawGroup& g, const DrawUnit& u) {
  if (g.unitCount >= kMaxStencilGroupUnits) return false;
  for (uint32_t k = g.firstUnit; k != ~0u; k = s.units[k].nextInGroup) {
    const DrawUnit& m = s.units[k];
    if (m.box.Overlaps(u.box)) return false;
    for (uint32_t i : MasksOf(s, u)) {
      if (s.maskBoxes[i].Overlaps(m.box)) return false;
    }
    for (uint32_t i : MasksOf(s, m)) {
      if (s.maskBoxes[i].Overlaps(u.box)) return false;
    }
  }
  return true;
}

ScreenBox Union(const ScreenBox& a, const ScreenBox& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

Vec2 DeviceXY(const Mat4& vp, Vec3 p) {
  const auto& m = vp.m;
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]};
}

// A quad whose sides run along the screen's axes (any quarter turn), as corner 0 plus the two sides
// in device units: s runs from corner 0 to 1, t from corner 0 to 3.
struct QuadFrame {
  Vec2 a, es, et;
  bool sAlongX = true;
};

std::optional<QuadFrame> FrameOf(const Mat4& vp, const std::array<Vec3, 4>& corners) {
  QuadFrame f;
  f.a = DeviceXY(vp, corners[0]);
  f.es = DeviceXY(vp, corners[1]) - f.a;
  f.et = DeviceXY(vp, corners[3]) - f.a;
  constexpr float kSkew = 1e-4f;
  if (std::abs(f.es.y) <= kSkew * std::abs(f.es.x) && std::abs(f.et.x) <= kSkew * std::abs(f.et.y)) {
    f.sAlongX = true;
  } else if (std::abs(f.es.x) <= kSkew * std::abs(f.es.y) && std::abs(f.et.y) <= kSkew * std::abs(f.et.x)) {
    f.sAlongX = false;
  } else {
    return std::nullopt;
  }
  if ((f.sAlongX ? f.es.x : f.es.y) == 0 || (f.sAlongX ? f.et.y : f.et.x) == 0) return std::nullopt;
  return f;
}

// The (s, t) ranges of the quad over a device box, clamped to the quad.
void ParamRanges(const QuadFrame& f, float x0, float x1, float y0, float y1, float& s0, float& s1, float& t0,
                 float& t1) {
  auto range = [](float lo, float hi, float origin, float step, float& r0, float& r1) {
    r0 = (lo - origin) / step;
    r1 = (hi - origin) / step;
    if (r0 > r1) std::swap(r0, r1);
    r0 = std::max(r0, 0.0f);
    r1 = std::min(r1, 1.0f);
  };
  if (f.sAlongX) {
    range(x0, x1, f.a.x, f.es.x, s0, s1);
    range(y0, y1, f.a.y, f.et.y, t0, t1);
  } else {
    range(y0, y1, f.a.y, f.es.y, s0, s1);
    range(x0, x1, f.a.x, f.et.x, t0, t1);
  }
}

template <typename Q>
void SetPart(Q& q, const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, float s0, float t0, float s1,
             float t1) {
  auto at = [&](float u, float v) { return c[0] + (c[1] - c[0]) * u + (c[3] - c[0]) * v; };
  auto uvAt = [&](float u, float v) { return uv[0] + (uv[1] - uv[0]) * u + (uv[3] - uv[0]) * v; };
  q.corners = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
  q.uvs = {uvAt(s0, t0), uvAt(s1, t0), uvAt(s1, t1), uvAt(s0, t1)};
}

// Where a plainly drawn opaque quad hides what is under it: the part of it over the sprite's opaque
// texels, less a margin for the texture filter's reach (one texel when magnified, a mip level's texel
// and one more when shrunk), so every pixel there is replaced outright.
std::optional<ScreenBox> HiddenBoxOf(const WorldDrawScratch& s, const QuadCmd& q, const Rect& opaque) {
  const auto f = FrameOf(s.viewProjection, q.corners);
  if (!f || !q.texture) return std::nullopt;
  const Vec2 du = q.uvs[1] - q.uvs[0], dv = q.uvs[3] - q.uvs[0];
  if (du.y != 0 || dv.x != 0 || du.x == 0 || dv.y == 0) return std::nullopt;
  float s0 = (opaque.x - q.uvs[0].x) / du.x, s1 = (opaque.xMax() - q.uvs[0].x) / du.x;
  float t0 = (opaque.y - q.uvs[0].y) / dv.y, t1 = (opaque.yMax() - q.uvs[0].y) / dv.y;
  if (s0 > s1) std::swap(s0, s1);
  if (t0 > t1) std::swap(t0, t1);
  const float texelsS = std::abs(du.x) * static_cast<float>(q.texture->Width());
  const float texelsT = std::abs(dv.y) * static_cast<float>(q.texture->Height());
  const float pixelsS = std::abs(f->sAlongX ? f->es.x * s.screenW : f->es.y * s.screenH) * 0.5f;
  const float pixelsT = std::abs(f->sAlongX ? f->et.y * s.screenH : f->et.x * s.screenW) * 0.5f;
  if (texelsS <= 0 || texelsT <= 0 || pixelsS <= 0 || pixelsT <= 0) return std::nullopt;
  const float shrink = std::max(texelsS / pixelsS, texelsT / pixelsT);
  const float margin = shrink <= 1 ? 1.0f : std::exp2(std::ceil(std::log2(shrink))) + 1.0f;
  s0 = std::max(s0, 0.0f) + margin / texelsS;
  s1 = std::min(s1, 1.0f) - margin / texelsS;
  t0 = std::max(t0, 0.0f) + margin / texelsT;
  t1 = std::min(t1, 1.0f) - margin / texelsT;
  if (!(s0 < s1 && t0 < t1)) return std::nullopt;
  const Vec2 p0 = f->a + f->es * s0 + f->et * t0, p1 = f->a + f->es * s1 + f->et * t1;
  return ScreenBox{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

// The screen box a unit of one plainly drawn opaque textured quad replaces outright, if any (its
// stencil test is the caller's to judge).
std::optional<ScreenBox> ReplacedBoxOf(OpaqueRects& opaque, const WorldDrawScratch& s, const DrawUnit& u) {
  if (u.commandCount != 1) return std::nullopt;
  const auto* q = std::get_if<QuadCmd>(&s.staged.commands[u.firstCommand]);
  if (!q || q->blend != BlendMode::Alpha || q->shade != ShadeMode::Textured || q->color.a != 1) return std::nullopt;
  const SpritePtr sprite = u.renderer->OccludingSprite();
  if (!sprite || sprite->texture.get() != q->texture) return std::nullopt;
  const auto rect = opaque.Get(sprite);
  if (!rect) return std::nullopt;
  return HiddenBoxOf(s, *q, *rect);
}

// Appends the quad less the part an occluder drawn later hides: the eight cells around the hidden one
// on a 3 x 3 grid of the quad (cells share whole edges, so no pixel is drawn twice or missed).
void AppendVisiblePart(const WorldDrawScratch& s, const QuadCmd& q, uint32_t emitIndex, DrawListWriter& out) {
  const ScreenBox* best = nullptr;
  const auto f = FrameOf(s.viewProjection, q.corners);
  float bs0 = 0, bs1 = 0, bt0 = 0, bt1 = 0, bestArea = 0;
  if (f) {
    for (const auto& [index, box] : s.occluders) {
      if (index <= emitIndex) continue;
      float s0, s1, t0, t1;
      ParamRanges(*f, box.minX, box.maxX, box.minY, box.maxY, s0, s1, t0, t1);
      if (!(s0 < s1 && t0 < t1)) continue;
      const float area = (s1 - s0) * (t1 - t0);
      if (area > bestArea) {
        best = &box;
        bestArea = area;
        bs0 = s0, bs1 = s1, bt0 = t0, bt1 = t1;
      }
    }
  }
  if (!best) {
    out.Next<QuadCmd>() = q;
    return;
  }
  const float ss[4] = {0, bs0, bs1, 1}, ts[4] = {0, bt0, bt1, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1) continue;  // hidden
      if (!(ss[i] < ss[i + 1] && ts[j] < ts[j + 1])) continue;
      QuadCmd& part = out.Next<QuadCmd>();
      part = q;
      SetPart(part, q.corners, q.uvs, ss[i], ts[j], ss[i + 1], ts[j + 1]);
    }
  }
}

// The range of a mask quad that lies over `box` (device units, grown by the padding): only there is its
// stencil ever read. Cut along the quad's own sides, so this needs an orthographic view and a quad whose
// sides run along the screen's axes (any quarter turn); any other quad is kept whole. None when nothing
// of it is left.
std::optional<QuadPart> MaskRangeOver(const WorldDrawScratch& s, const MaskQuad& q, const ScreenBox& box) {
  if (!s.cutMasks) return QuadPart{};
  const auto f = FrameOf(s.viewProjection, q.corners);
  if (!f) return QuadPart{};
  QuadPart r;
  ParamRanges(*f, box.minX - s.padX, box.maxX + s.padX, box.minY - s.padY, box.maxY + s.padY, r.s0, r.s1, r.t0, r.t1);
  if (!(r.s0 < r.s1 && r.t0 < r.t1)) return std::nullopt;
  return r;
}

// The parts of a textured quad that hold ink (see InkRects), in its own s, t; null when it is drawn whole:
// no culling asked for, texture coordinates not along the quad's sides, or a texture shrunk so far that
// its filter reaches past the rectangles' margin.
const std::vector<QuadPart>* InkPartsOf(const WorldDrawScratch& s, const Texture* texture,
                                        const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                                        bool& flipS, bool& flipT) {
  if (!s.ink || !texture) return nullptr;
  const Vec2 du = uvs[1] - uvs[0], dv = uvs[3] - uvs[0];
  if (du.y != 0 || dv.x != 0 || du.x == 0 || dv.y == 0) return nullptr;
  auto pixels = [&](Vec3 a, Vec3 b) {
    const Vec2 d = DeviceXY(s.viewProjection, b) - DeviceXY(s.viewProjection, a);
    return std::hypot(d.x * s.screenW * 0.5f, d.y * s.screenH * 0.5f);
  };
  const float pixelsS = pixels(corners[0], corners[1]), pixelsT = pixels(corners[0], corners[3]);
  const float texelsS = std::abs(du.x) * static_cast<float>(texture->Width());
  const float texelsT = std::abs(dv.y) * static_cast<float>(texture->Height());
  // At up to twice shrunk a filter reaches at most a mip texel and one more: 3 texels of the base.
  constexpr float kMaxShrink = 2;
  if (!(pixelsS > 0 && pixelsT > 0) || texelsS > kMaxShrink * pixelsS || texelsT > kMaxShrink * pixelsT) return nullptr;
  flipS = du.x < 0;
  flipT = dv.y < 0;
  const Vec2 uvMin{std::min(uvs[0].x, uvs[1].x), std::min(uvs[0].y, uvs[3].y)};
  const Vec2 uvMax{std::max(uvs[0].x, uvs[1].x), std::max(uvs[0].y, uvs[3].y)};
  return s.ink->Get(*texture, uvMin, uvMax);
}

// An ink part in the quad's own s, t (mirrored where the texture runs against the quad's sides).
QuadPart Oriented(QuadPart p, bool flipS, bool flipT) {
  if (flipS) p = {1 - p.s1, p.t0, 1 - p.s0, p.t1};
  if (flipT) p = {p.s0, 1 - p.t1, p.s1, 1 - p.t0};
  return p;
}

// Appends the mask quad's parts that lie in `range` and hold ink.
void AppendMaskParts(const WorldDrawScratch& s, const MaskQuad& q, const QuadPart& range,
                     std::vector<MaskQuad>& out) {
  bool flipS = false, flipT = false;
  const std::vector<QuadPart>* parts = InkPartsOf(s, q.texture, q.corners, q.uvs, flipS, flipT);
  const QuadPart whole;
  const size_t count = parts ? parts->size() : 1;
  for (size_t i = 0; i < count; ++i) {
    const QuadPart p = parts ? Oriented((*parts)[i], flipS, flipT) : whole;
    const QuadPart cut{std::max(p.s0, range.s0), std::max(p.t0, range.t0), std::min(p.s1, range.s1),
                       std::min(p.t1, range.t1)};
    if (!(cut.s0 < cut.s1 && cut.t0 < cut.t1)) continue;
    MaskQuad& m = out.emplace_back(q);
    if (cut != whole) SetPart(m, q.corners, q.uvs, cut.s0, cut.t0, cut.s1, cut.t1);
  }
}

void AddToGroup(WorldDrawScratch& s, DrawGroup& g, uint32_t unitIndex) {
  const DrawUnit& u = s.units[unitIndex];
  s.units[g.lastUnit].nextInGroup = unitIndex;
  g.lastUnit = unitIndex;
  ++g.unitCount;
  g.box = {std::min(g.box.minX, u.box.minX), std::min(g.box.minY, u.box.minY), std::max(g.box.maxX, u.box.maxX),
           std::max(g.box.maxY, u.box.maxY)};
}

// Puts the units into groups in drawing order. A unit joins an earlier group of the same key when
// nothing drawn in between overlaps it on screen (so moving it there changes no pixel); otherwise it
// starts a group at the end. Consecutive units with the same masks share one pass, as before.
void Schedule(WorldDrawScratch& s) {
  s.groups.clear();
  size_t lastStencilGroup = ~size_t{0};
  for (uint32_t ui = 0; ui < s.units.size(); ++ui) {
    DrawUnit& u = s.units[ui];
    u.nextInGroup = ~0u;
    const bool stencil = u.stencil != StencilTest::None;
    bool placed = false;
    bool sharePass = false;
    if (stencil && lastStencilGroup != ~size_t{0}) {
      // No pass is drawn after the last stencil group's, so the stencil still holds it: when it is
      // exactly these masks, it serves this unit too.
      const DrawGroup& last = s.groups[lastStencilGroup];
      sharePass = !last.merged && SameMasks(s, s.units[last.firstUnit], u);
    }
    if (sharePass) {
      DrawGroup& last = s.groups[lastStencilGroup];
      last.sealed = true;
      last.passBox = Union(last.passBox, u.box);
      if (lastStencilGroup + 1 == s.groups.size() && last.batchable && u.batchable && last.key == u.key) {
        AddToGroup(s, last, ui);
        placed = true;
      }
    } else if (u.batchable) {
      const size_t stop = s.groups.size() > kGroupsLookedBack ? s.groups.size() - kGroupsLookedBack : 0;
      for (size_t gi = s.groups.size(); gi-- > stop;) {
        DrawGroup& g = s.groups[gi];
        if (g.batchable && g.key == u.key && !g.sealed && (!stencil || StencilCanJoin(s, g, u))) {
          AddToGroup(s, g, ui);
          if (stencil) g.merged = true;
          placed = true;
          break;
        }
        if (g.box.Overlaps(u.box)) break;  // it must stay drawn after this group
      }
    }
    if (placed) continue;
    DrawGroup g;
    g.firstUnit = g.lastUnit = ui;
    g.unitCount = 1;
    g.box = u.box;
    g.passBox = u.box;
    g.stencil = u.stencil;
    g.batchable = u.batchable;
    g.key = u.key;
    g.sharesPreviousPass = sharePass;
    g.sealed = sharePass;
    s.groups.push_back(g);
    if (stencil && !sharePass) lastStencilGroup = s.groups.size() - 1;
  }
}

void Emit(WorldDrawScratch& s, DrawListWriter& out) {
  s.occluders.clear();
  if (s.cullHidden) {
    uint32_t n = 0;
    for (const DrawGroup& g : s.groups) {
      for (uint32_t k = g.firstUnit; k != ~0u; k = s.units[k].nextInGroup) {
        DrawUnit& u = s.units[k];
        u.emitIndex = n++;
        if (u.occludes) s.occluders.emplace_back(u.emitIndex, u.hidden);
      }
    }
  }
  for (const DrawGroup& g : s.groups) {
    if (g.stencil != StencilTest::None && !g.sharesPreviousPass) {
      // Each mask is cut to the quads that read it: in a merged pass (units far apart, masks apart
      // from each other's quads) to its own unit's box, otherwise to everything drawn through the pass.
      s.cutPass.clear();
      for (uint32_t k = g.firstUnit; k != ~0u; k = s.units[k].nextInGroup) {
        const DrawUnit& u = s.units[k];
        for (uint32_t i : MasksOf(s, u)) {
          if (auto range = MaskRangeOver(s, s.masks[i].quad, g.merged ? u.box : g.passBox)) {
            s.cutPass.emplace_back(i, *range);
          }
        }
        if (!g.merged) break;  // the others read the same masks
      }
      std::sort(s.cutPass.begin(), s.cutPass.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });  // creation order
      StencilPassCmd& pass = out.Next<StencilPassCmd>();
      for (const auto& [i, range] : s.cutPass) AppendMaskParts(s, s.masks[i].quad, range, pass.masks);
    }
    for (uint32_t k = g.firstUnit; k != ~0u; k = s.units[k].nextInGroup) {
      const DrawUnit& u = s.units[k];
      for (uint32_t c = 0; c < u.commandCount; ++c) {
        const DrawCommand& command = s.staged.commands[u.firstCommand + c];
        if (const auto* q = std::get_if<QuadCmd>(&command)) {
          bool flipS = false, flipT = false;
          if (const auto* parts = InkPartsOf(s, q->texture, q->corners, q->uvs, flipS, flipT)) {
            for (const QuadPart& ink : *parts) {
              const QuadPart p = Oriented(ink, flipS, flipT);
              QuadCmd part = *q;
              SetPart(part, q->corners, q->uvs, p.s0, p.t0, p.s1, p.t1);
              AppendVisiblePart(s, part, u.emitIndex, out);
            }
            continue;
          }
          if (!s.occluders.empty()) {
            AppendVisiblePart(s, *q, u.emitIndex, out);
            continue;
          }
        }
        std::visit([&](const auto& cmd) { out.Next<std::decay_t<decltype(cmd)>>() = cmd; }, command);
      }
    }
  }
}

bool Contains(const ScreenBox& outer, const ScreenBox& inner) {
  return outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY && inner.maxY <= outer.maxY;
}

// A mask need not act on a unit drawn inside it when a later unit repaints all of it: one opaque quad drawn
// through the same mask over the mask's whole box replaces every pixel the mask lets through (a piece of a
// resting puzzle over the neighbours that reach into its cell). Leaving it out saves its quad in the
// earlier unit's pass, and units left with no mask draw nothing that would stay.
void DropRepaintedMasks(World& world, WorldDrawScratch& s) {
  OpaqueRects& opaque = OpaqueRects::Of(world);
  s.repaintedBy.assign(s.masks.size(), 0);  // the last unit (one-based) that repaints each mask
  bool any = false;
  for (uint32_t ui = 0; ui < s.units.size(); ++ui) {
    const DrawUnit& u = s.units[ui];
    if (u.stencil != StencilTest::Inside) continue;
    const auto hidden = ReplacedBoxOf(opaque, s, u);
    if (!hidden) continue;
    for (uint32_t i : MasksOf(s, u)) {
      if (Contains(*hidden, s.maskBoxes[i])) {
        s.repaintedBy[i] = ui + 1;
        any = true;
      }
    }
  }
  if (!any) return;
  uint32_t kept = 0;
  for (uint32_t ui = 0; ui < s.units.size(); ++ui) {
    DrawUnit u = s.units[ui];
    if (u.stencil == StencilTest::Inside) {
      uint32_t* masks = s.unitMasks.data() + u.firstMask;
      const uint32_t* end = std::remove_if(masks, masks + u.maskCount, [&](uint32_t i) { return s.repaintedBy[i] > ui + 1; });
      u.maskCount = static_cast<uint32_t>(end - masks);
      if (u.maskCount == 0) continue;
    }
    s.units[kept++] = u;
  }
  s.units.resize(kept);
}

void DrawCamera(World& world, const Camera& camera, const RenderRegistry& registry, WorldDrawScratch& s,
                DrawListWriter& out) {
  const Vec3 eye = camera.Position();
  const Vec3 forward = camera.Forward();
  const bool ortho = camera.orthographic;
  bool anyDepth = false;

  s.entries.clear();
  for (const Renderer* r : registry.Renderers()) {
    if (!Visible(*r) || !r->HasSomethingToDraw()) continue;
    const auto& m = r->GetTransform().LocalToWorld().m;
    const Vec3 d = Vec3{m[12], m[13], m[14]} - eye;
    const float distance = ortho ? Dot(d, forward) : Dot(d, d);
    s.entries.push_back({r->sortingOrder, distance, r->InstanceId(), r});
    anyDepth = anyDepth || r->UsesDepthTest();
  }
  std::sort(s.entries.begin(), s.entries.end(), [](const RendererEntry& a, const RendererEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.id < b.id;
  });

  ViewCmd& view = out.Next<ViewCmd>();
  view.viewProjection = camera.ViewProjection();
  view.depthTest = anyDepth;
  view.clearDepth = true;
  view.label = "world";

  // Masks meet a renderer only where their screen boxes overlap its own: a mask elsewhere on screen
  // cannot change a pixel it draws, so leaving it out of the pass keeps the frame and saves its fill.
  const Mat4 viewProjection = camera.ViewProjection();
  s.viewProjection = viewProjection;
  s.maskBoxes.clear();
  for (const MaskEntry& m : s.masks) s.maskBoxes.push_back(ScreenBoxOf(viewProjection, m.quad.corners));
  s.grid.Build(s.maskBoxes);
  if (s.seenStamp.size() != s.masks.size()) {
    s.seenStamp.assign(s.masks.size(), 0);
    s.stamp = 0;
  }

  // Every renderer becomes a unit: its commands (staged) and the masks acting on it.
  DrawListWriter staged(s.staged);
  s.units.clear();
  s.unitMasks.clear();
  for (const RendererEntry& e : s.entries) {
    const SpriteMaskInteraction interaction = e.renderer->maskInteraction;
    DrawUnit unit;
    StencilTest test = StencilTest::None;
    if (interaction != SpriteMaskInteraction::None) {
      if (++s.stamp == 0) {  // the stamps wrapped: forget every earlier query
        std::fill(s.seenStamp.begin(), s.seenStamp.end(), 0);
        s.stamp = 1;
      }
      unit.box = ScreenBoxOfBox(viewProjection, e.renderer->DrawnBounds());
      const ScreenBox box = unit.box;
      s.acting.clear();
      s.grid.ForCandidates(box, [&](uint32_t i) {
        if (s.seenStamp[i] == s.stamp) return;
        s.seenStamp[i] = s.stamp;
        if (s.masks[i].ActsOn(e.order) && s.maskBoxes[i].Overlaps(box)) s.acting.push_back(i);
      });
      if (s.acting.empty()) {
        // Inside no mask at all: nothing to show; outside of none: drawn plainly.
        if (interaction == SpriteMaskInteraction::VisibleInsideMask) continue;
      } else {
        std::sort(s.acting.begin(), s.acting.end());  // creation order
        test = interaction == SpriteMaskInteraction::VisibleInsideMask ? StencilTest::Inside : StencilTest::Outside;
        unit.firstMask = static_cast<uint32_t>(s.unitMasks.size());
        unit.maskCount = static_cast<uint32_t>(s.acting.size());
        s.unitMasks.insert(s.unitMasks.end(), s.acting.begin(), s.acting.end());
      }
    }
    unit.firstCommand = static_cast<uint32_t>(staged.Count());
    e.renderer->AppendCommands(staged, test);
    unit.commandCount = static_cast<uint32_t>(staged.Count()) - unit.firstCommand;
    if (unit.commandCount == 0) continue;
    unit.stencil = test;
    if (interaction == SpriteMaskInteraction::None) {
      unit.box = ScreenBoxOfBox(viewProjection, e.renderer->DrawnBounds());
    }
    unit.batchable = !anyDepth;
    for (uint32_t c = 0; c < unit.commandCount && unit.batchable; ++c) {
      const auto* q = std::get_if<QuadCmd>(&s.staged.commands[unit.firstCommand + c]);
      if (!q) {
        unit.batchable = false;
        break;
      }
      const QuadKey key{q->texture, q->shade, q->blend, q->stencil};
      if (c == 0) unit.key = key;
      unit.batchable = key == unit.key;
    }
    unit.renderer = e.renderer;
    s.units.push_back(unit);
  }
  staged.Finish();

  s.cullHidden = camera.cullHiddenQuads && ortho && !anyDepth;
  s.ink = s.cullHidden ? &InkRects::Of(world) : nullptr;
  if (s.cullHidden) {
    OpaqueRects& opaque = OpaqueRects::Of(world);
    for (DrawUnit& u : s.units) {
      if (u.stencil != StencilTest::None) continue;
      if (auto hidden = ReplacedBoxOf(opaque, s, u)) {
        u.occludes = true;
        u.hidden = *hidden;
      }
    }
  }

  if (s.cullHidden) DropRepaintedMasks(world, s);
  s.cutMasks = ortho;
  Schedule(s);
  Emit(s, out);
}

}  // namespace

void BuildWorldDrawList(World& world, DrawListWriter& out) {
  auto* registry = world.FindService<RenderRegistry>();
  if (!registry) return;
  WorldDrawScratch& s = world.Service<WorldDrawScratch>();

  s.cameras.clear();
  for (Camera* c : registry->Cameras()) {
    if (Visible(*c)) s.cameras.push_back(c);
  }
  // Equal depths keep creation order (std::stable_sort would allocate a buffer every frame).
  std::sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->InstanceId() < b->InstanceId();
  });
  if (!s.cameras.empty()) out.List().clearColor = s.cameras.front()->backgroundColor;

  CollectMasks(*registry, s.masks);
  const Vec2i screen = world.ScreenSize();
  s.screenW = static_cast<float>(std::max(screen.x, 1));
  s.screenH = static_cast<float>(std::max(screen.y, 1));
  s.padX = screen.x > 0 ? 4.0f / static_cast<float>(screen.x) : 0.01f;
  s.padY = screen.y > 0 ? 4.0f / static_cast<float>(screen.y) : 0.01f;
  for (const Camera* camera : s.cameras) DrawCamera(world, *camera, *registry, s, out);
}

void BuildWorldDrawList(World& world, DrawList& list) {
  DrawListWriter out(list);
  BuildWorldDrawList(world, out);
  out.Finish();
}

}  // namespace jig
