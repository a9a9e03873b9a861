// Camera: how the world is seen. Orthographic (orthographicSize = half the view height in world
// units) or perspective (fieldOfView = vertical angle in degrees). The camera looks along its
// object's forward axis, +z with no rotation, with x right and y up: a camera at z = -10 sees objects
// at larger z as farther away. Screen points are pixels of World::ScreenSize(), origin top-left, y down.
//   Vec3 p = Camera::Main(world)->ScreenToWorldPoint({px, py, 10});
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class Camera final : public Component {
  JIG_COMPONENT(Camera)

 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view height, world units
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;  // cameras draw in increasing depth
  // Leaves out the parts of quads that change no pixel (orthographic cameras without meshes): what a later,
  // plainly drawn opaque sprite hides completely, and the fully transparent parts of textured quads and
  // mask quads. The frame looks the same for less fill. Off by default, so draw lists of stacked test
  // sprites stay as they are written.
  bool cullHiddenQuads = false;

  // The first active enabled camera whose object is tagged "MainCamera", else the first active enabled
  // camera (creation order); null when there is none.
  static Camera* Main(World& world);

  Vec3 Position() const;
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  // Width over height of the world's screen.
  float Aspect() const;

  // World to GL eye space (looking down -z there), ignoring the object's scale.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const;

  // The world point under screen point (x, y) on the plane `screen.z` world units in front of the
  // camera (along its forward axis), for both projections.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Screen x, y of a world point; z is its distance in front of the camera along the forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray through a screen point: it starts on the near plane and runs away from the camera
  // (along forward for orthographic cameras); the direction has unit length.
  Ray ScreenPointToRay(Vec2 screen) const;

  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Normalised device x, y of a screen point.
  Vec2 ScreenToNdc(Vec2 screen) const;
  // Half the view's width and height at distance `distance` in front of the camera.
  Vec2 HalfExtentAt(float distance) const;
};

}  // namespace jig
