#include "engine/render/world_draw_list.h"

#include <algorithm>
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
  std::vector<uint32_t> acting;    // mask indices acting on the current renderer
  std::vector<uint32_t> lastPass;  // mask indices of the pass the stencil holds now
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

  // The stencil is written through this camera's matrix, so no pass is shared across cameras.
  bool havePass = false;
  bool haveActing = false;
  int actingOrder = 0;
  s.lastPass.clear();
  for (const RendererEntry& e : s.entries) {
    const SpriteMaskInteraction interaction = e.renderer->maskInteraction;
    if (interaction == SpriteMaskInteraction::None) {
      e.renderer->AppendCommands(out, StencilTest::None);
      continue;
    }
    // The acting set depends only on the order, and entries come sorted by order.
    if (!haveActing || actingOrder != e.order) {
      s.acting.clear();
      for (uint32_t i = 0; i < s.masks.size(); ++i) {
        if (s.masks[i].ActsOn(e.order)) s.acting.push_back(i);
      }
      haveActing = true;
      actingOrder = e.order;
    }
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
