/*
 * Finds the world's main camera and converts between world space and screen pixels. Enabled
 * cameras register in the world's RenderRegistry, which Main searches. ViewMatrix and
 * ProjectionMatrix follow GL conventions, while the point and ray conversions bypass them and
 * scale by HalfExtentAt, the view's half size at a distance. Both routes read the transform and
 * the screen size on each call, so the camera keeps no derived state.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace jig {

Camera* Camera::Main(World& world) {
  auto* registry = world.FindService<RenderRegistry>();
  if (!registry) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : registry->Cameras()) {
    if (!c->IsActiveAndEnabled() || c->Object().IsDestroyPending()) continue;
    if (c->Object().CompareTag("MainCamera")) return c;
    // Only a fallback: the search goes on because a tagged camera may come later.
    if (!first) first = c;
  }
  return first;
}

Vec3 Camera::Position() const {
  const auto& m = GetTransform().LocalToWorld().m;
  return {m[12], m[13], m[14]};
}
Vec3 Camera::Forward() const { return GetTransform().Rotation().Rotate({0, 0, 1}); }
Vec3 Camera::Right() const { return GetTransform().Rotation().Rotate({1, 0, 0}); }
Vec3 Camera::Up() const { return GetTransform().Rotation().Rotate({0, 1, 0}); }

float Camera::Aspect() const {
  const Vec2i size = GetWorld().ScreenSize();
  // A screen without area counts as square, which avoids dividing by zero.
  return size.x > 0 && size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Quat q = GetTransform().Rotation();
  const Vec3 r = q.Rotate({1, 0, 0}), u = q.Rotate({0, 1, 0}), f = q.Rotate({0, 0, 1});
  const Vec3 p = Position();
  // Rows: right, up, -forward (GL's eye space looks down -z).
  Mat4 v;
  v(0, 0) = r.x;
  v(0, 1) = r.y;
  v(0, 2) = r.z;
  v(0, 3) = -Dot(r, p);
  v(1, 0) = u.x;
  v(1, 1) = u.y;
  v(1, 2) = u.z;
  v(1, 3) = -Dot(u, p);
  v(2, 0) = -f.x;
  v(2, 1) = -f.y;
  v(2, 2) = -f.z;
  // For an unrotated camera at (0, 0, -10) this is -10, so the world origin lands at eye z = -10,
  // ten units ahead.
  v(2, 3) = Dot(f, p);
  return v;
}

Mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return Mat4::Ortho(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Mat4 Camera::ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

Vec2 Camera::ScreenToNdc(Vec2 s) const {
  const Vec2i size = GetWorld().ScreenSize();
  const float w = size.x > 0 ? static_cast<float>(size.x) : 1.0f;
  const float h = size.y > 0 ? static_cast<float>(size.y) : 1.0f;
  // Pixel y runs down and device y runs up, hence the flip: on 800 x 600, (0, 0) becomes (-1, 1)
  // and (400, 300) becomes (0, 0).
  return {2.0f * s.x / w - 1.0f, 1.0f - 2.0f * s.y / h};
}

Vec2 Camera::HalfExtentAt(float distance) const {
  // A 60 degree view at distance 10 gives 10 * tan(30 degrees), about 5.77; an orthographic view
  // ignores the distance.
  const float halfHeight = orthographic ? orthographicSize : distance * std::tan(fieldOfView * kDegToRad * 0.5f);
  return {halfHeight * Aspect(), halfHeight};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Quat q = GetTransform().Rotation();
  const Vec2 ndc = ScreenToNdc(screen.xy());
  const Vec2 half = HalfExtentAt(screen.z);
  return Position() + q.Rotate({ndc.x * half.x, ndc.y * half.y, screen.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Quat q = GetTransform().Rotation();
  const Vec3 local = q.Inverse().Rotate(world - Position());  // x right, y up, z forward
  Vec2 half = HalfExtentAt(local.z);
  if (!orthographic && std::fabs(local.z) < 1e-6f) {
    // On the camera's own plane the projection is undefined; stay finite.
    half = HalfExtentAt(local.z < 0 ? -1e-6f : 1e-6f);
  }
  // Behind a perspective camera half is negative, which mirrors the point through the screen
  // centre; the returned negative z tells callers so. The zero checks cover an orthographicSize of
  // 0.
  const Vec2 ndc{half.x != 0 ? local.x / half.x : 0, half.y != 0 ? local.y / half.y : 0};
  const Vec2i size = GetWorld().ScreenSize();
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(size.x), (1.0f - ndc.y) * 0.5f * static_cast<float>(size.y),
          local.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 origin = ScreenToWorldPoint({screen, nearClip});
  if (orthographic) return {origin, Forward()};
  // Perspective rays fan out from the camera's position, so nearClip must be above zero: at zero
  // the origin would coincide with the position and leave no direction.
  return {origin, (origin - Position()).Normalized()};
}

void Camera::Describe(Inspector& in) {
  in.Field("orthographic", orthographic);
  in.Field("orthographicSize", orthographicSize);
  in.Field("fieldOfView", fieldOfView);
  in.Field("nearClip", nearClip);
  in.Field("farClip", farClip);
  in.Field("backgroundColor", backgroundColor);
  in.Field("depth", depth);
  in.Field("cullHiddenQuads", cullHiddenQuads);
}

void Camera::OnEnable() { GetWorld().Service<RenderRegistry>().Add(*this); }

void Camera::OnDisable() {
  if (auto* registry = GetWorld().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace jig
