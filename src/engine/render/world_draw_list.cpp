#include "engine/render/world_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_writer.h"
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

std::array<Vec3, 8> CornersOf(const Aabb& b) {
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i) {
    c[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
  }
  return c;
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

// Scratch vectors kept by the world between frames so a steady frame allocates nothing.
class WorldDrawScratch final : public WorldService {
 public:
  using WorldService::WorldService;
  std::vector<Camera*> cameras;
  std::vector<MaskEntry> masks;
  std::vector<RendererEntry> entries;
  std::vector<uint32_t> acting;      // mask indices acting on the current renderer
  std::vector<uint32_t> lastPass;    // mask indices of the pass the stencil holds now
  std::vector<ScreenBox> maskBoxes;  // per mask, through the current camera
  std::vector<uint32_t> seenStamp;   // per mask: the query that last found it
  uint32_t stamp = 0;
  MaskGrid grid;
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

void DrawCamera(const Camera& camera, const RenderRegistry& registry, WorldDrawScratch& s, DrawListWriter& out) {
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
  s.maskBoxes.clear();
  for (const MaskEntry& m : s.masks) s.maskBoxes.push_back(ScreenBoxOf(viewProjection, m.quad.corners));
  s.grid.Build(s.maskBoxes);
  if (s.seenStamp.size() != s.masks.size()) {
    s.seenStamp.assign(s.masks.size(), 0);
    s.stamp = 0;
  }

  // The stencil is written through this camera's matrix, so no pass is shared across cameras.
  bool havePass = false;
  s.lastPass.clear();
  for (const RendererEntry& e : s.entries) {
    const SpriteMaskInteraction interaction = e.renderer->maskInteraction;
    if (interaction == SpriteMaskInteraction::None) {
      e.renderer->AppendCommands(out, StencilTest::None);
      continue;
    }
    if (++s.stamp == 0) {  // the stamps wrapped: forget every earlier query
      std::fill(s.seenStamp.begin(), s.seenStamp.end(), 0);
      s.stamp = 1;
    }
    const ScreenBox box = ScreenBoxOf(viewProjection, CornersOf(e.renderer->DrawnBounds()));
    s.acting.clear();
    s.grid.ForCandidates(box, [&](uint32_t i) {
      if (s.seenStamp[i] == s.stamp) return;
      s.seenStamp[i] = s.stamp;
      if (s.masks[i].ActsOn(e.order) && s.maskBoxes[i].Overlaps(box)) s.acting.push_back(i);
    });
    std::sort(s.acting.begin(), s.acting.end());  // creation order
    if (s.acting.empty()) {
      if (interaction == SpriteMaskInteraction::VisibleOutsideMask) {
        e.renderer->AppendCommands(out, StencilTest::None);
      }
      continue;  // inside no mask at all: nothing to show
    }
    if (!havePass || s.acting != s.lastPass) {
      StencilPassCmd& pass = out.Next<StencilPassCmd>();
      for (uint32_t i : s.acting) pass.masks.push_back(s.masks[i].quad);
      s.lastPass.assign(s.acting.begin(), s.acting.end());
      havePass = true;
    }
    e.renderer->AppendCommands(
        out, interaction == SpriteMaskInteraction::VisibleInsideMask ? StencilTest::Inside : StencilTest::Outside);
  }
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
  for (const Camera* camera : s.cameras) DrawCamera(*camera, *registry, s, out);
}

void BuildWorldDrawList(World& world, DrawList& list) {
  DrawListWriter out(list);
  BuildWorldDrawList(world, out);
  out.Finish();
}

}  // namespace jig
