/*
 * Computes a mesh's world box and writes the mesh into the draw list as a single command.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/render/draw_list_writer.h"

namespace jig {

Aabb MeshRenderer::Bounds() const {
  const Mat4& m = GetTransform().LocalToWorld();
  if (!mesh || mesh->positions.empty()) {
    const Vec3 p{m.m[12], m.m[13], m.m[14]};
    return {p, p};
  }
  const auto [lo, hi] = mesh->Bounds();
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose max or min for x, y and z, so i = 5 is (hi.x, lo.y, hi.z). Under
    // rotation any corner can become the extreme one.
    corners[i] = m.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  }
  return Aabb::Around(corners.data(), 8);
}

void MeshRenderer::AppendCommands(DrawListWriter& out, StencilTest stencil) const {
  if (!mesh) return;
  const Material& mat = EffectiveMaterial();
  MeshCmd& cmd = out.Next<MeshCmd>();
  // The command holds plain pointers, so mesh and texture must outlive the list's use.
  cmd.mesh = mesh.get();
  cmd.model = GetTransform().LocalToWorld();
  // Added to the finished translation, so rotation and scale don't affect the offset.
  cmd.model.m[12] += mat.offset.x;
  cmd.model.m[13] += mat.offset.y;
  cmd.texture = mat.mainTexture.get();
  cmd.color = color * mat.color;
  cmd.shade = mat.shade;
  cmd.stencil = stencil;
  cmd.sourceId = Object().InstanceId();
  cmd.sortingOrder = sortingOrder;
}

void MeshRenderer::Describe(Inspector& in) {
  in.Field("mesh", mesh);
  in.ReadOnly("material", EffectiveMaterial().name);
  in.ReadOnly("mainTexture", EffectiveMaterial().mainTexture);
  in.Field("color", color);
  in.Field("sortingOrder", sortingOrder);
  in.Field("maskInteraction", maskInteraction);
}

}  // namespace jig
