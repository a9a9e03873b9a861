/*
 * Builds a mesh from an outline and a style, and appends it to the draw list as one command. The
 * setters only record their input; DrawnMesh builds the mesh when it is next asked for. Bounds and
 * AppendCommands both go through it, so either can trigger the build and both see the same shape.
 */
#include "engine/render/outline_mark.h"

#include "engine/core/inspector.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_writer.h"
#include "engine/render/mark_contrast.h"
#include "engine/render/mark_mesh.h"

namespace jig {

void OutlineMark::SetOutline(std::vector<Vec2> points) {
  outline = std::move(points);
  // Needed because DrawnMesh compares only styles and would keep the old shape after a change of
  // points.
  mesh.reset();
}

void OutlineMark::SetRectangle(Vec2 size) { SetOutline(RectangleOutline(size)); }

void OutlineMark::SetStyle(const MarkStyle& value) { style = value; }

MarkStyle OutlineMark::DrawnStyle() const { return MarkContrast::HighIn(GetWorld()) ? Emphasised(style) : style; }

const Mesh& OutlineMark::DrawnMesh() const {
  const MarkStyle drawn = DrawnStyle();
  // The contrast is looked up on every call, so switching it changes `drawn` and forces a rebuild
  // without anyone notifying the mark.
  if (!mesh || !(meshStyle == drawn)) {
    mesh = BuildMarkMesh(outline, drawn);
    meshStyle = drawn;
  }
  return *mesh;
}

Aabb OutlineMark::Bounds() const {
  const Mat4& m = GetTransform().LocalToWorld();
  const auto [lo, hi] = DrawnMesh().Bounds();
  std::array<Vec3, 4> corners;
  // Bit 0 of i picks x and bit 1 picks y: i = 1 gives (hi.x, lo.y), i = 2 gives (lo.x, hi.y).
  for (int i = 0; i < 4; ++i) corners[i] = m.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, lo.z});
  return Aabb::Around(corners.data(), 4);
}

bool OutlineMark::HasSomethingToDraw() const { return outline.size() >= 3 && color.a > 0; }

void OutlineMark::AppendCommands(DrawListWriter& out, StencilTest stencil) const {
  const Mesh& drawn = DrawnMesh();
  if (drawn.indices.empty()) return;
  MeshCmd& cmd = out.Next<MeshCmd>();
  // Only the address is passed on, so the mesh must stay in place while the command is in use.
  cmd.mesh = &drawn;
  cmd.model = GetTransform().LocalToWorld();
  cmd.color = color;
  cmd.stencil = stencil;
  cmd.sourceId = Object().InstanceId();
  cmd.sortingOrder = sortingOrder;
}

void OutlineMark::Describe(Inspector& in) {
  in.Field("color", color);
  in.Field("sortingOrder", sortingOrder);
  in.ReadOnly("points", static_cast<int>(outline.size()));
  in.ReadOnly("stroke", std::string(EnumName(style.stroke)));
  in.ReadOnly("badge", std::string(EnumName(style.badge)));
  in.ReadOnly("width", style.width);
  in.ReadOnly("highContrast", MarkContrast::HighIn(GetWorld()));
}

}  // namespace jig
