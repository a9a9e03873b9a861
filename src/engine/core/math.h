// Small value types for positions, rotations and colours: Vec2, Vec3, Vec2i, Quat, Mat4, Ray, Color, Rect.
// Units are world units for scene objects and reference pixels (1080 x 1920) for the interface.
// Quaternions are unit (x, y, z, w); Euler angles are degrees, applied Z, then X, then Y like the editor's.
#pragma once
#include <array>
#include <cmath>

namespace jig {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison of both components, with no tolerance: results that differ only by rounding
  // compare unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec2i {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2i&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is taken; it then lies at z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // The zero vector has no direction and comes back as zero instead of being divided by 0.
  // Otherwise (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
  Vec3 Normalized() const {
    float l = Length();
    return l > 0 ? *this / l : Vec3{};
  }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them
// negates the result. Parallel vectors give zero, which Normalized() leaves as zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(10, 20, 1.5) is 25. The vector
// forms below behave the same way.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// The tolerance is absolute, not relative to the size of the values. From 1024 up, neighbouring
// floats are more than 1e-4 apart, so with the default eps only equal values pass there; pass a
// larger eps for large coordinates. NaN is not near anything.
inline bool NearlyEqual(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
// Each axis is tested by itself, so two points can pass while their distance is a little more than
// eps.
inline bool NearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
  return NearlyEqual(a.x, b.x, eps) && NearlyEqual(a.y, b.y, eps) && NearlyEqual(a.z, b.z, eps);
}

// The default value is the identity rotation. A quaternion and its negation describe the same
// rotation but compare unequal here, since == looks at the raw components.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;

  static Quat Identity() { return {}; }
  static Quat AxisAngle(Vec3 axis, float degrees);
  // Z, then X, then Y (degrees), the editor's convention.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  Vec3 EulerAngles() const;  // degrees in [0, 360)
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(Vec3 v) const;
  // This is the conjugate, which equals the inverse only at unit length; normalize first if a
  // quaternion may have drifted from it.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
};

// Column-major 4x4 matrix (GL layout): m[col * 4 + row].
struct Mat4 {
  // The identity; each group of four numbers is one column, not one row.
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;   // with perspective divide
  Vec3 TransformVector(Vec3 v) const;  // no translation
  Mat4 Inverse() const;
  // Takes the row first although storage runs by column: (0, 3) reads m[12], while (3, 0) reads
  // m[3]. Both indices must be 0 to 3, as nothing here checks them.
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
};

// A half-line: a camera's pointer ray, a pick.
struct Ray {
  Vec3 origin;
  Vec3 direction;  // any length but zero
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Maps 0..255 to 0..1, so 51 becomes 0.2. Values are not clamped: 510 gives 2.0.
  static constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Tints channel by channel, alpha included: white leaves a colour unchanged, and two
  // half-transparent colours give alpha 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Axis-aligned rectangle: x, y is the lower-left corner (y up) unless a caller says otherwise.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside: a rectangle at (0, 0) of size 10 by 5 contains (10, 5), and a
  // point on an edge shared by two rectangles is in both. A negative width or height contains no
  // point.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace jig
