/*
 * Builds the stock materials: the two factories return a new object per call, while Fallback hands
 * every caller the same constant one.
 */
#include "engine/render/material.h"

namespace jig {

std::shared_ptr<Material> Material::DefaultSprite() { return std::make_shared<Material>(); }

std::shared_ptr<Material> Material::Shadow() {
  auto m = std::make_shared<Material>();
  m->name = "Shadow";
  m->shade = ShadeMode::Silhouette;
  m->color = Color{0, 0, 0, 0.35f};
  m->offset = {0.05f, -0.06f};
  return m;
}

const Material& Material::Fallback() {
  static const Material fallback;
  return fallback;
}

}  // namespace jig
