/*
 * Reduces a draw list to one hash and compares it with the hash last remembered.
 * DrawListFingerprint feeds a Digest the clear colour, then each command's kind and drawing
 * fields, so the order of commands counts too. Labels, source ids and sorting orders are left out:
 * a change to these alone is no change of picture. Addresses are hashed, so a value means nothing
 * outside the running process.
 */
#include "engine/render/draw_list_fingerprint.h"

#include <cstring>
#include <type_traits>

namespace jig {
namespace {

// FNV-1a over the bytes of plain values: fast, and a missed change needs a 64-bit collision.
class Digest {
 public:
  // Texture and mesh pointers go to the overloads below, which win over this template, so their
  // versions are hashed as well.
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  }
  void Add(const std::string& text) {
    Add(text.size());
    for (char c : text) Add(c);
  }
  void Add(const Texture* texture) {
    Add(reinterpret_cast<uintptr_t>(texture));
    if (texture) Add(texture->Version());
  }
  void Add(const Mesh* mesh) {
    Add(reinterpret_cast<uintptr_t>(mesh));
    if (mesh) Add(mesh->Version());
  }
  uint64_t Value() const { return hash; }

 private:
  uint64_t hash = 0xcbf29ce484222325ull;
};

void AddCorners(Digest& d, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs) {
  // Copying into plain arrays hashes just these floats, whatever the struct's layout.
  for (const Vec3& c : corners) d.Add(std::array<float, 3>{c.x, c.y, c.z});
  for (const Vec2& uv : uvs) d.Add(std::array<float, 2>{uv.x, uv.y});
}

void AddColor(Digest& d, Color c) { d.Add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }

}  // namespace

uint64_t DrawListFingerprint(const DrawList& list) {
  Digest d;
  AddColor(d, list.clearColor);
  d.Add(list.commands.size());
  for (const DrawCommand& command : list.commands) {
    // The kind goes in first, so commands of different kinds with equal field bytes still feed
    // different input.
    d.Add(command.index());
    if (const auto* view = std::get_if<ViewCmd>(&command)) {
      d.Add(view->viewProjection.m);
      d.Add(view->depthTest);
      d.Add(view->clearDepth);
    } else if (const auto* pass = std::get_if<StencilPassCmd>(&command)) {
      d.Add(pass->masks.size());
      for (const MaskQuad& mask : pass->masks) {
        AddCorners(d, mask.corners, mask.uvs);
        d.Add(mask.texture);
        d.Add(mask.alphaCutoff);
      }
    } else if (const auto* quad = std::get_if<QuadCmd>(&command)) {
      AddCorners(d, quad->corners, quad->uvs);
      d.Add(quad->texture);
      AddColor(d, quad->color);
      d.Add(std::array<int, 3>{static_cast<int>(quad->shade), static_cast<int>(quad->blend),
                               static_cast<int>(quad->stencil)});
    } else if (const auto* mesh = std::get_if<MeshCmd>(&command)) {
      d.Add(mesh->mesh);
      d.Add(mesh->model.m);
      d.Add(mesh->texture);
      AddColor(d, mesh->color);
      d.Add(std::array<int, 2>{static_cast<int>(mesh->shade), static_cast<int>(mesh->stencil)});
    }
  }
  return d.Value();
}

bool ScreenPicture::Changed(const DrawList& list) {
  const uint64_t now = DrawListFingerprint(list);
  // The known flag is needed because shown alone cannot say that nothing has been remembered yet.
  if (known && now == shown) return false;
  // Stored before anything is drawn, so a caller that gets true must draw: the same list returns
  // false next time.
  shown = now;
  known = true;
  return true;
}

}  // namespace jig
