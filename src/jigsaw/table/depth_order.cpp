/*
 * Hands out draw depths for loose pieces and groups, where a smaller z is nearer the front.
 * NextPickDepth goes one step in front of everything loose, and once that would pass kDepthFloor
 * it has RenumberLooseDepths pack the units close to 0 again in their old order.
 */
#include "jigsaw/table/depth_order.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "jigsaw/table/jigsaw_names.h"

namespace jig {
namespace {

struct LooseUnit {
  Transform* t;
  float z;  // the world depth it is drawn at: a group's is its members'
};

// A group's depth is its front-most loose member's; a group with none loose is not loose.
std::optional<float> LooseDepth(Transform& t) {
  SceneObject& o = t.Object();
  if (o.CompareTag(kTagLoosePiece)) return t.Position().z;
  if (o.Name() != kGroupName) return std::nullopt;
  std::optional<float> front;
  for (Transform* child : t.Children()) {
    if (!child->Object().CompareTag(kTagLoosePiece)) continue;
    const float z = child->Position().z;
    front = front ? std::min(*front, z) : z;
  }
  return front;
}

void SetDepth(Transform& t, float z) {
  const Vec3 p = t.Position();
  t.SetPosition({p.x, p.y, z});
  if (t.Object().Name() != kGroupName) return;
  // Members are set after the group, since moving the parent carries them along; this leaves them
  // all at exactly `z`.
  for (Transform* child : t.Children()) {
    if (!child->Object().CompareTag(kTagLoosePiece)) continue;
    const Vec3 c = child->Position();
    child->SetPosition({c.x, c.y, z});
  }
}

}  // namespace

float RenumberLooseDepths(SceneObject& root) {
  std::vector<LooseUnit> units;
  for (Transform* child : root.GetTransform().Children()) {
    if (const auto z = LooseDepth(*child)) units.push_back({child, *z});
  }
  // Back (larger z) first.
  std::stable_sort(units.begin(), units.end(), [](const LooseUnit& a, const LooseUnit& b) { return a.z > b.z; });
  float z = 0;
  for (const LooseUnit& unit : units) {
    // Three units end at -1, -2 and -3 steps, and the last value returned is the front-most.
    z -= kRenumberedDepthStep;
    SetDepth(*unit.t, z);
  }
  return z;
}

float NextPickDepth(SceneObject* root, float zPos) {
  float front = zPos;
  if (root) {
    for (Transform* child : root->GetTransform().Children()) {
      if (const auto z = LooseDepth(*child)) front = std::min(front, *z);
    }
  }
  // Without a root there is nothing to renumber, so the depth is returned even below the floor.
  if (front - kPickDepthStep >= kDepthFloor || !root) return front - kPickDepthStep;
  return RenumberLooseDepths(*root) - kPickDepthStep;
}

}  // namespace jig
