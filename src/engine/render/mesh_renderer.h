// MeshRenderer: draws a textured mesh (the jigsaw's pieces and their shadows) with the depth test.
// The mesh is kept on the renderer itself: there is no separate mesh-filter component. The texture is
// the material's mainTexture, which the game may replace at run time; copies of a renderer share its
// material. Its colour is the renderer's colour times the material's.
//   auto* r = piece->AddComponent<MeshRenderer>();  r->mesh = pieceMesh;  r->material = pictureMaterial;
#pragma once
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer_base.h"

namespace jig {

class MeshRenderer final : public Renderer {
  JIG_COMPONENT(MeshRenderer)

 public:
  MeshPtr mesh;
  MaterialPtr material;  // null: Material::Fallback() (no texture: plain colour)
  Color color = Color::White();

  const Material& EffectiveMaterial() const { return material ? *material : Material::Fallback(); }

  Aabb Bounds() const override;
  Aabb DrawnBounds() const override { return OffsetBounds(Bounds(), EffectiveMaterial().offset); }
  bool HasSomethingToDraw() const override { return mesh && !mesh->indices.empty(); }
  bool UsesDepthTest() const override { return true; }
  void AppendCommands(DrawListWriter& out, StencilTest stencil) const override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
