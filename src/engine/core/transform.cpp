/*
 * Keeps local position, rotation and scale as the source values and derives world values from them
 * on demand. Setters mark the transform and its descendants stale; the next world read walks up
 * through stale ancestors, rebuilds each matrix and caches it. World-space setters convert through
 * the parent and then use the local ones. Hierarchy edits keep the parent pointer in step with
 * exactly one ordered list: the parent's children or one of the World's root lists.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

void Transform::MarkDirty() {
  if (dirty) return;  // descendants of a dirty transform are dirty already
  dirty = true;
  for (Transform* c : children) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition = p;
  // MarkDirty stops at a transform that is already dirty, so the flag is cleared first to make the
  // walk reach the children.
  dirty = false;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation = q.Normalized();
  dirty = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale = s;
  dirty = false;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty) {
    const Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    if (parent) {
      worldMatrix = parent->LocalToWorld() * local;
      worldRotation = (parent->Rotation() * localRotation).Normalized();
    } else {
      worldMatrix = local;
      worldRotation = localRotation;
    }
    dirty = false;
  }
  return worldMatrix;
}

Vec3 Transform::Position() const {
  const Mat4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vec3 world) { SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world); }

Quat Transform::Rotation() const {
  // Called for its side effect: it refreshes worldRotation along with the matrix.
  LocalToWorld();
  return worldRotation;
}

void Transform::SetRotation(Quat world) { SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world); }

Vec3 Transform::LossyScale() const {
  const Vec3 p = parent ? parent->LossyScale() : Vec3{1, 1, 1};
  return Scale(p, localScale);
}

Transform* Transform::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent) {
    list = &parent->children;
  } else {
    const auto& roots = owner->GetWorld().RootListOf(*owner);
    for (size_t i = 0; i < roots.size(); ++i) {
      if (roots[i] == owner) return static_cast<int>(i);
    }
    return 0;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent) {
    auto& list = parent->children;
    std::erase(list, this);
    // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C leaves
    // B, C, and inserting at 2 gives B, C, A. SetAsLastSibling relies on this clamp.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<long>(at), this);
  } else {
    auto& roots = owner->GetWorld().RootListOf(*owner);
    std::erase(roots, owner);
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots.size())));
    roots.insert(roots.begin() + static_cast<long>(at), owner);
  }
}

// Leaves the parent pointer as it was; the caller must set it afterwards.
void Transform::DetachFromParentList() {
  if (parent) {
    std::erase(parent->children, this);
  } else {
    owner->GetWorld().RemoveRoot(*owner);
  }
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent) return;
  // A cycle would make the recursive world reads and MarkDirty run without end.
  for (Transform* p = newParent; p; p = p->parent) {
    if (p == this) {
      Log::Error("SetParent: an object cannot become a child of itself or of its own descendant");
      return;
    }
  }
  // Read before detaching, while the old parent still defines the world placement.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  DetachFromParentList();
  parent = newParent;
  if (parent) {
    parent->children.push_back(this);
  } else {
    // The object's own persistent flag picks the list, and DontDestroyOnLoad sets it only on the
    // topmost object.
    owner->GetWorld().RootListOf(*owner).push_back(owner);
  }
  if (keepWorld) {
    const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0 instead of
    // a division by zero.
    localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                  ps.z != 0 ? worldScale.z / ps.z : 0};
    localRotation = parent ? (parent->Rotation().Inverse() * worldRot).Normalized() : worldRot;
    dirty = false;
    MarkDirty();
    SetPosition(worldPos);
  } else {
    dirty = false;
    MarkDirty();
  }
  owner->RefreshActiveInHierarchy(parent ? parent->Object().ActiveInHierarchy() : true);
}

// Each name is matched against direct children only, and the first match is final, with no
// backtracking to a later sibling of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children) {
      if (c->Object().Name() == name && !c->Object().IsDestroyPending()) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Counts a transform as its own child; World::Clone relies on that to detect a copy placed
// directly under its original.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent) {
    if (p == &ancestor) return true;
  }
  return false;
}

}  // namespace jig
