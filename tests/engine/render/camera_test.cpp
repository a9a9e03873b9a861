// Cameras: screen <-> world conversions for orthographic and perspective projections (top-left
// origin, y down), agreement with the view-projection matrix the draw list uses, rays through screen
// points, turned cameras, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "support/render_test_support.h"

namespace jig::test {
namespace {

// Screen pixels from the view-projection matrix, the way the GPU places a vertex.
Vec3 ScreenByMatrix(const Camera& camera, Vec3 world, Vec2i screen) {
  const Vec3 ndc = camera.ViewProjection().TransformPoint(world);
  return {(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y, ndc.z};
}

struct CameraCase {
  const char* label;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.label; }

class RenderCameraCases : public RenderWorld, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(RenderCameraCases, ScreenAndWorldRoundTripAndAgreeWithTheMatrix) {
  const CameraCase& c = GetParam();
  camera->orthographic = c.orthographic;
  camera->fieldOfView = 50;
  cameraObject->GetTransform().SetPosition(c.position);
  cameraObject->GetTransform().SetLocalEulerAngles(c.euler);
  const Vec2i screen = world.ScreenSize();

  for (Vec3 s : {Vec3{540, 960, 10}, Vec3{0, 0, 4}, Vec3{1080, 1920, 25}, Vec3{200, 1500, 0.5f}}) {
    const Vec3 w = camera->ScreenToWorldPoint(s);
    const Vec3 back = camera->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, s.x, 0.05f) << c.label;
    EXPECT_NEAR(back.y, s.y, 0.05f) << c.label;
    EXPECT_NEAR(back.z, s.z, 1e-3f) << c.label;
    // The point lies s.z in front of the camera.
    EXPECT_NEAR(Dot(w - camera->Position(), camera->Forward()), s.z, 1e-3f) << c.label;
    // Where the GPU would put it, once it lies between the clip planes.
    if (s.z > camera->nearClip) {
      const Vec3 gpu = ScreenByMatrix(*camera, w, screen);
      EXPECT_NEAR(gpu.x, s.x, 0.1f) << c.label;
      EXPECT_NEAR(gpu.y, s.y, 0.1f) << c.label;
      EXPECT_GT(gpu.z, -1.0f);
      EXPECT_LT(gpu.z, 1.0f);
    }
  }

  // A ray through a screen point passes through that point at every distance.
  const Vec2 p{300, 700};
  const Ray ray = camera->ScreenPointToRay(p);
  EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
  for (float d : {1.0f, 12.0f}) {
    const Vec3 along = ray.origin + ray.direction * d;
    const Vec3 s = camera->WorldToScreenPoint(along);
    EXPECT_NEAR(s.x, p.x, 0.05f) << c.label;
    EXPECT_NEAR(s.y, p.y, 0.05f) << c.label;
  }
  EXPECT_NEAR(Dot(ray.origin - camera->Position(), camera->Forward()), camera->nearClip, 1e-4f);
  if (c.orthographic) {
    EXPECT_TRUE(NearlyEqual(ray.direction, camera->Forward()));
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, RenderCameraCases,
                         ::testing::Values(CameraCase{"ortho", true, {0, 0, -10}, {}},
                                           CameraCase{"ortho moved and turned", true, {3, -2, -10}, {10, 20, 30}},
                                           CameraCase{"perspective", false, {0, 0, -10}, {}},
                                           CameraCase{"perspective turned", false, {1, 2, -8}, {-15, 40, 5}}));

TEST_F(RenderWorld, OrthographicViewSpansOrthographicSizeUpAndDown) {
  // 1080 x 1920 portrait, half height 5: half width 5 * 1080 / 1920 = 2.8125.
  EXPECT_TRUE(NearlyEqual(camera->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0}));
  EXPECT_TRUE(NearlyEqual(camera->ScreenToWorldPoint({0, 0, 10}), {-2.8125f, 5, 0}));
  EXPECT_TRUE(NearlyEqual(camera->ScreenToWorldPoint({1080, 1920, 0}), {2.8125f, -5, -10}));
  // Depth does not move an orthographic point on screen.
  const Vec3 nearPoint = camera->WorldToScreenPoint({1, 1, -5});
  const Vec3 farPoint = camera->WorldToScreenPoint({1, 1, 40});
  EXPECT_NEAR(nearPoint.x, farPoint.x, 1e-3f);
  EXPECT_NEAR(nearPoint.y, farPoint.y, 1e-3f);
  EXPECT_NEAR(farPoint.z, 50, 1e-4f);
  EXPECT_TRUE(NearlyEqual(camera->ScreenPointToRay({540, 960}).direction, {0, 0, 1}));
}

TEST_F(RenderWorld, PerspectiveViewWidensWithDistance) {
  camera->orthographic = false;
  camera->fieldOfView = 60;
  const float halfHeightAt10 = 10 * std::tan(30 * kDegToRad);
  EXPECT_TRUE(NearlyEqual(camera->ScreenToWorldPoint({540, 0, 10}), {0, halfHeightAt10, 0}, 1e-3f));
  EXPECT_TRUE(NearlyEqual(camera->ScreenToWorldPoint({540, 0, 20}), {0, 2 * halfHeightAt10, 10}, 1e-3f));
  // Nearer points (lower z) of the same x, y look farther from the centre.
  const float nearX = camera->WorldToScreenPoint({1, 0, -5}).x;
  const float farX = camera->WorldToScreenPoint({1, 0, 5}).x;
  EXPECT_GT(nearX, farX);
  EXPECT_GT(farX, 540);
  // The ray through a corner leaves the camera position.
  const Ray ray = camera->ScreenPointToRay({0, 0});
  const Vec3 fromEye = (ray.origin - camera->Position()).Normalized();
  EXPECT_TRUE(NearlyEqual(fromEye, ray.direction, 1e-4f));
  EXPECT_LT(ray.direction.x, 0);
  EXPECT_GT(ray.direction.y, 0);
}

TEST_F(RenderWorld, MainIsTheTaggedCameraElseTheFirst) {
  SceneObject* other = world.CreateObject("Other");
  auto* otherCamera = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), camera);

  cameraObject->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(world), camera);  // the first made
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), otherCamera);
  otherCamera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), camera);
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);

  World empty;
  EXPECT_EQ(Camera::Main(empty), nullptr);
}

}  // namespace
}  // namespace jig::test
