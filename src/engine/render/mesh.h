// Mesh: positions, texture coordinates, optional vertex colours and triangle indices, kept on the CPU.
// The drawing backend reads it when `version` changes (call Apply() after editing).
// Jigsaw pieces (bevel shading in the colours) and their soft shadows are meshes; sprites never need one.
// A mesh may carry coarser levels of itself, which the backend picks by the size it is drawn at.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

#include "engine/render/content_version.h"

namespace jig {

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;          // one per position; v = 0 at the bottom of the picture
  std::vector<Color> colors;      // one per position, times the renderer's colour; empty: white
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from the camera

  // Coarser stand-ins for small sizes on screen, finest first: the backend draws coarser[i].Get()
  // instead of this one once the mesh's bounds span at most coarser[i].maxPixels on screen. Each
  // keeps this mesh's look (texture coordinates, colours) with fewer outline points and triangles.
  struct Detail {
    float maxPixels = 0;
    // The level, made by `make` the first time it is asked for: most meshes are never drawn small.
    const std::shared_ptr<Mesh>& Get() const {
      if (!mesh && make) {
        mesh = make();
        make = nullptr;
      }
      return mesh;
    }
    mutable std::shared_ptr<Mesh> mesh;
    mutable std::function<std::shared_ptr<Mesh>()> make;
  };
  std::vector<Detail> coarser;

  void Apply() { version = NextContentVersion(); }
  uint64_t Version() const { return version; }
  // Local-space bounds (min, max) of the positions, kept until the next Apply(): renderers ask for
  // them every frame, and a piece's outline has hundreds of points.
  std::pair<Vec3, Vec3> Bounds() const;
  // A unit quad centred on the origin in the XY plane, UVs over the whole texture.
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

  struct GpuSlot {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t uploadedVersion = 0;
    void* owner = nullptr;
  };
  mutable GpuSlot gpu;

 private:
  uint64_t version = NextContentVersion();
  struct BoundsCache {
    uint64_t version = 0;
    size_t count = 0;
    Vec3 lo, hi;
  };
  mutable BoundsCache bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

inline std::pair<Vec3, Vec3> Mesh::Bounds() const {
  if (positions.empty()) return {{}, {}};
  // The count guards a mesh filled without Apply() after an early question.
  if (bounds.version == version && bounds.count == positions.size()) return {bounds.lo, bounds.hi};
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  bounds = {version, positions.size(), lo, hi};
  return {lo, hi};
}

inline std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  m->positions = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

}  // namespace jig
