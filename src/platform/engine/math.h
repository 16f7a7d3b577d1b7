#pragma once
// Vector, quaternion and matrix types of the engine, and the numeric helpers
// the game relies on. Coordinates: +Y up, +Z forward, +X right; angles at
// the interface are degrees, rotations are unit quaternions.

#include <cmath>
#include <cstdint>
#include <string_view>

namespace pl {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// Two-component float vector (screen positions in pixels, UV).
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

/// Three-component float vector (positions, directions, Euler angles in degrees).
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqrLength()); }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product (scales).
constexpr Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

/// Four-component float vector; also RGBA colour with components in 0..1
/// (emission colours may exceed 1 for glow).
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec3 xyz() const { return {x, y, z}; }
  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vec4&) const = default;
};

/// RGBA colour, components 0..1 (r, g, b, a stored as x, y, z, w).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits of either case; alpha 1 when
/// absent) into `out`; false, leaving `out` alone, for anything else.
bool parseHexColor(std::string_view text, Color& out);

/// Unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat identity() { return {}; }
  /// Rotation by `degrees` about `axis` (need not be unit length).
  static Quat angleAxis(float degrees, Vec3 axis);
  /// Rotation from Euler angles in degrees: Z first, then X, then Y (about
  /// the fixed axes), the order table designers see in the scene files.
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  /// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  /// Euler angles in degrees (each in [0, 360)), inverse of euler().
  Vec3 eulerAngles() const;
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  /// Inverse of a unit quaternion.
  constexpr Quat inverse() const { return conjugate(); }
  Quat normalized() const;
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
};
constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
/// Spherical interpolation of rotations, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

/// Column-major 4×4 matrix (m[column][row]), as OpenGL expects.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 identity() { return {}; }
  /// Translation × rotation × scale.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  static Mat4 translation(Vec3 t);
  /// Right-handed GL perspective projection of a view space looking down −Z.
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  /// View matrix of a camera at `eye` looking along +Z of `rotation` (our
  /// left-handed world is mirrored into GL's right-handed view space).
  static Mat4 view(Vec3 eye, Quat rotation);
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformVector(Vec3 v) const;
  /// General inverse; a singular matrix yields identity.
  Mat4 inverse() const;
  Mat4 transposed() const;
  const float* data() const { return &m[0][0]; }
};

// ---- Numeric helpers with the exact semantics the game rules assume ----

/// `target` if |target − current| ≤ maxDelta, else current + maxDelta × sign(target − current).
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// The same along the straight line between two points, by distance.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float sq = d.sqrLength();
  if (sq == 0.0f || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
  return current + d / std::sqrt(sq) * maxDistance;
}
/// Positions are equal when their squared distance is below 1e-10.
inline bool positionsEqual(Vec3 a, Vec3 b) { return (a - b).sqrLength() < 1e-10f; }
inline float clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// a + (b − a) × f with f clamped to [0, 1].
inline float lerp(float a, float b, float f) { return a + (b - a) * clamp01(f); }
inline Vec3 lerp(Vec3 a, Vec3 b, float f) { return a + (b - a) * clamp01(f); }
inline Color lerp(Color a, Color b, float f) {
  f = clamp01(f);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
/// Slerp of position vectors: turns the direction by the fraction f of the
/// angle between them and moves the length linearly; f clamped to [0, 1].
Vec3 slerp(Vec3 a, Vec3 b, float f);
/// Nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
inline int roundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
/// Angle in degrees between two directions.
float angleBetween(Vec3 a, Vec3 b);
/// Angle difference a → b wrapped into (−180, 180].
float deltaAngle(float a, float b);

}  // namespace pl
