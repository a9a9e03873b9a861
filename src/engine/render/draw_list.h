// DrawList: what one frame draws, in order, independent of any graphics API.
// The engine builds it every frame (world renderers by sorting order, then the interface canvas);
// the GL backend executes it, the null backend keeps it so tests can check order and masking.
// Masking is explicit: a StencilPass writes the acting masks, later quads test against it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace jig {

// Where a quad may draw relative to the current stencil pass.
enum class StencilTest {
  None,     // ignore the stencil
  Inside,   // only where an acting mask wrote the stencil
  Outside,  // only where no acting mask wrote it
};

enum class BlendMode { Alpha, Additive };

// How the texture is combined with the colour.
enum class ShadeMode {
  Textured,    // texture * colour
  Silhouette,  // colour with the texture's alpha as coverage (shadows)
};

// Starts a camera's pass: every following position is multiplied by viewProjection.
struct ViewCmd {
  Mat4 viewProjection;
  bool depthTest = false;  // 3D meshes use the depth buffer
  bool clearDepth = true;
  std::string label;  // "world" or "ui", for tests and debugging
};

// One stencil pass: clear the stencil, then write every mask quad where its texture's
// alpha exceeds alphaCutoff. Later quads with StencilTest::Inside/Outside test against it.
struct MaskQuad {
  std::array<Vec3, 4> corners;  // lower-left, lower-right, upper-right, upper-left
  std::array<Vec2, 4> uvs;
  const Texture* texture = nullptr;
  float alphaCutoff = 0.2f;
  uint64_t sourceId = 0;  // id of the mask's scene object
};
struct StencilPassCmd {
  std::vector<MaskQuad> masks;
};

struct QuadCmd {
  std::array<Vec3, 4> corners;  // lower-left, lower-right, upper-right, upper-left
  std::array<Vec2, 4> uvs;
  const Texture* texture = nullptr;  // null draws plain colour
  Color color;
  ShadeMode shade = ShadeMode::Textured;
  BlendMode blend = BlendMode::Alpha;
  StencilTest stencil = StencilTest::None;
  uint64_t sourceId = 0;  // id of the renderer's scene object
  int sortingOrder = 0;
};

struct MeshCmd {
  const Mesh* mesh = nullptr;
  Mat4 model;
  const Texture* texture = nullptr;
  Color color;
  ShadeMode shade = ShadeMode::Textured;
  StencilTest stencil = StencilTest::None;
  uint64_t sourceId = 0;
  int sortingOrder = 0;
};

using DrawCommand = std::variant<ViewCmd, StencilPassCmd, QuadCmd, MeshCmd>;

struct DrawList {
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  std::vector<DrawCommand> commands;

  void Clear() { commands.clear(); }
  size_t StencilPassCount() const;
};

inline size_t DrawList::StencilPassCount() const {
  size_t n = 0;
  for (const DrawCommand& c : commands) n += std::holds_alternative<StencilPassCmd>(c) ? 1 : 0;
  return n;
}

}  // namespace jig
