// Transform: where a scene object is, relative to its parent. Local position, quaternion rotation
// and scale; world values are derived (and cached until something above changes). Children keep a
// stable order (SiblingIndex). SetParent can keep the world placement or the local values.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace jig {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner; }

  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  // World scale, ignoring skew from rotated non-uniform parents.
  Vec3 LossyScale() const;

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

  Transform* Parent() const { return parent; }
  // Re-parents (null = scene root). keepWorld keeps the world position, rotation and scale;
  // otherwise the local values stay and the world placement follows the new parent.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* Child(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A descendant by a "/"-separated path of names, e.g. "Panel/Title".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  friend class SceneObject;
  void MarkDirty();
  void DetachFromParentList();

  SceneObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};
  mutable Mat4 worldMatrix;
  mutable Quat worldRotation;
  mutable bool dirty = true;
};

}  // namespace jig
