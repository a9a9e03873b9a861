// PhotoPieceIndex: picking among the loose pieces of a big own-photo table without testing every
// piece per press. A uniform grid over the table's plane holds each loose, active piece's world box
// in the cells it covers; a pointer ray visits only the cells its crossing of the pieces' depth range
// covers, and is tested exactly (RayIntersectsBox) against the boxes there. Rebuild() after anything
// moves pieces (a drop, the scatter, a resume, the edge filter); Pick() answers like Physics3D.
//   index.Rebuild(attach);  move->pick = [&](const Ray& r) { return index.Pick(r); };
#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_3d.h"

namespace jig {

class AttachPieces;
class BoxCollider;

class PhotoPieceIndex {
 public:
  void Rebuild(const AttachPieces& attach);
  void Clear();
  bool Empty() const { return entries.empty(); }
  size_t Size() const { return entries.size(); }
  // The nearest loose piece the ray enters (on equal distances the one created first), as a
  // Physics3D ray cast over the same pieces would answer.
  std::optional<RaycastHit> Pick(const Ray& ray) const;

 private:
  struct Entry {
    Ref<BoxCollider> collider;
    Vec3 lo, hi;  // world bounds
    int order = 0;
  };
  std::vector<Entry> entries;
  // Entry indices by cell, packed: cell c holds cellEntries[cellStart[c] .. cellStart[c + 1]).
  std::vector<int> cellStart;
  std::vector<int> cellEntries;
  Vec2 origin{};
  float cellSize = 1;
  int columns = 0, rows = 0;
  float zLo = 0, zHi = 0;
};

}  // namespace jig
