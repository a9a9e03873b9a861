/*
 * Implements the rotation and matrix arithmetic behind the small value types. Rotations are built
 * from axis and angle, combined by quaternion product, and either read back as Euler degrees or
 * baked into a matrix by TRS. Matrices act on column vectors, so in a product the right-hand
 * factor applies first, as it does for quaternions. The projection and view builders share one
 * convention: the camera looks down negative z.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace jig {

// A unit quaternion stores the sine and cosine of half the angle, so 90 degrees about z gives
// about (0, 0, 0.707, 0.707). The axis may have any non-zero length, since it is normalised here.
Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  const Vec3 a = axis.Normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

// The result rotates by o first and then by this one; swapping the operands generally gives a
// different rotation.
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which is cheaper than two quaternion
// products. The shortcut holds only for a unit quaternion.
Vec3 Quat::Rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  const float l = std::sqrt(x * x + y * y + z * z + w * w);
  // A zero quaternion has no direction to keep, so it becomes the identity instead of dividing by
  // zero.
  if (l <= 0) return {};
  return {x / l, y / l, z / l, w / l};
}

// Maps an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and then becomes 270. Values
// within about 0.0005 below 360 snap to 0, so rounding noise around zero doesn't show up as nearly
// a full turn.
static float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f || d == 0) d = 0;  // also turns -0 into 0 for the dump
  return d;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  // These two entries are sin(y) * cos(x) and cos(y) * cos(x). Their hypot is therefore the size
  // of cos(x), which keeps x between -90 and 90 before wrapping. An x of 120 comes back as an
  // equivalent triple with x at 60.
  const float m02 = 2.0f * (x * z + w * y), m22 = 1.0f - 2.0f * (x * x + y * y);
  // x from atan2 rather than asin: asin loses a few hundredths of a degree next to +-90
  // (a quarter turn about x came back as 89.97).
  const float ex = std::atan2(sinX, std::hypot(m02, m22));
  float ey, ez;
  // With x at a quarter turn, y and z turn about the same axis and only their combination can be
  // recovered. All of it goes to y and z is set to 0: Euler(90, 30, 10) reads back as about (90,
  // 20, 0), the same rotation.
  if (std::fabs(sinX) > 0.99999f) {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ey = std::atan2(m02, m22);
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

// Scales first, then rotates, then translates. Each of the first three columns is a rotated axis
// multiplied by its own scale, so the quaternion must be unit length or it would add a scale of
// its own.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r(1, 0) = (2 * (xy + wz)) * s.x;
  r(2, 0) = (2 * (xz - wy)) * s.x;
  r(3, 0) = 0;
  r(0, 1) = (2 * (xy - wz)) * s.y;
  r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r(2, 1) = (2 * (yz + wx)) * s.y;
  r(3, 1) = 0;
  r(0, 2) = (2 * (xz + wy)) * s.z;
  r(1, 2) = (2 * (yz - wx)) * s.z;
  r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r(3, 2) = 0;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  r(3, 3) = 1;
  return r;
}

// Maps the box to -1..1 on each axis; with l = 0 and r = 1080, x = 540 lands on 0. The last row
// stays as the identity left it, so w remains 1. Opposite bounds must differ, since each pair is a
// divisor.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o(0, 0) = 2 / (r - l);
  o(1, 1) = 2 / (t - b);
  o(2, 2) = -2 / (f - n);
  o(0, 3) = -(r + l) / (r - l);
  o(1, 3) = -(t + b) / (t - b);
  o(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  Mat4 p;
  const float k = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  // The default matrix is the identity, and its 1 in the last corner would add to w. Here w must
  // be exactly -z, so that the later divide shrinks distant points.
  p.m.fill(0);
  p(0, 0) = k / aspect;
  p(1, 1) = k;
  p(2, 2) = (f + n) / (n - f);
  p(2, 3) = 2 * f * n / (n - f);
  p(3, 2) = -1;
  return p;
}

// The rows hold the camera's side, up and backward axes, which makes this the inverse of the
// camera's rotation; the last column then moves the eye to the origin. The up vector must not be
// parallel to the view direction, or the side and up rows become zero.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 f = (target - eye).Normalized();
  const Vec3 s = Cross(f, up).Normalized();
  const Vec3 u = Cross(s, f);
  Mat4 v;
  v(0, 0) = s.x;
  v(0, 1) = s.y;
  v(0, 2) = s.z;
  v(1, 0) = u.x;
  v(1, 1) = u.y;
  v(1, 2) = u.z;
  v(2, 0) = -f.x;
  v(2, 1) = -f.y;
  v(2, 2) = -f.z;
  v(0, 3) = -Dot(s, eye);
  v(1, 3) = -Dot(u, eye);
  v(2, 3) = Dot(f, eye);
  return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Affine matrices leave w at 1 and need no divide; a w of 0 has no finite point, so the
  // undivided coordinates are returned.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Rotation and scale still apply, so a direction may come back with a different length.
Vec3 Mat4::TransformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (general 4x4).
  const auto& a = m;
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // The first column of the cofactor table is reused here, so the determinant costs four more
  // products.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A singular matrix, such as a TRS with one scale at 0, has no inverse; the caller gets the
  // identity and no error.
  if (det == 0) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace jig
