/*
 * Plain value types for positions, rotations, colours and axis-aligned rectangles: arithmetic
 * returns new values and only the compound assignments change their operand. Rotations are built
 * from degrees by axisAngle, chained by quaternion multiplication and applied by multiplying a
 * vector; eulerAngles goes back to degrees. The rotation maths relies on quaternions of unit
 * length, and nothing here renormalises them.
 */
#pragma once
// Small vector, quaternion and colour types. Header-only and dependency-free.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 can be passed where a Vec3 is expected and lands on z = 0; going back
  // takes an explicit xy().
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  // t is not clamped: from 2 to 6, t = 0.25 gives 3 and t = 1.5 extrapolates to 8.
  static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion. Rotation of 180 degrees about y mirrors an object horizontally.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // The axis may have any length above zero, since dividing the sine by len normalises it; a zero
  // axis gives the identity. For axis (0, 0, 2) and 90 degrees, s is 0.7071 / 2, so z and w both
  // come out at 0.7071.
  static Quat axisAngle(Vec3 axis, float degrees) {
    const float len = axis.length();
    if (len <= 0) return {};
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }
  // Z, then X, then Y (degrees), the usual order for 2D games built on 3D transforms.
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // The right-hand rotation acts first: (a * b) * v equals a * (b * v), so swapping the factors
  // generally changes the result.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vec3 q{x, y, z};
    // The doubling is done once here and serves both later terms. For 90 degrees about z and v =
    // (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0), cross(q, t) adds (-1, 0, 0), and the
    // result is (0, 1, 0).
    const Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  // The conjugate, which equals the inverse only at unit length.
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  // Compares components exactly, so q and -q differ here although they rotate alike.
  constexpr bool operator==(const Quat&) const = default;
  // Euler angles in degrees, each in [0, 360), matching euler().
  Vec3 eulerAngles() const;
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// The triple may differ from the one given to euler() yet describe the same rotation, as asin
// keeps x within 90 degrees of zero: (120, 0, 0) comes back as (60, 180, 180). The clamp stops
// rounding from pushing the sine past 1, where asin would return NaN.
inline Vec3 Quat::eulerAngles() const {
  // Inverse of Y * X * Z.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex, ey, ez;
  // With x near 90 degrees either way, y and z turn about the same line and cannot be told apart,
  // so the whole turn goes to y. The threshold snaps x to 90 from about 89.2 degrees.
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  // fmod keeps the sign, so -90 becomes 270. A tiny negative such as -0.0001 would end up just
  // below 360; the last test turns it into 0.
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  // Red is the top byte and alpha the lowest: 0xFF8000FF gives r = 1, g = 0.502, b = 0, a = 1.
  static constexpr Color fromRgba8(uint32_t rgba) {
    return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
            (rgba & 0xFF) / 255.0f};
  }
  static constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Edges count as inside, whereas overlaps() excludes them: rectangles spanning x 0 to 2 and 2 to
  // 4 both contain a point at x = 2 but do not overlap.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute. Near 1000 adjacent floats are about 6e-5 apart, so the default
// accepts only equal values there.
inline bool approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

}  // namespace engine
