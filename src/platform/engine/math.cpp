/*
 * Implements the quaternion, vector and matrix arithmetic, and hex colour parsing. Matrices are
 * indexed m[column][row] and multiply column vectors, so in a product the right-hand factor acts
 * first; translation sits in m[3]. Angles go in and out in degrees and become radians only around
 * the trigonometric calls. Inputs close to zero length or zero angle take separate branches,
 * because the general formulas would divide by almost nothing.
 */
#include "platform/engine/math.h"

#include <algorithm>

namespace pl {

// The vector part is the axis times the sine of half the angle: 90 degrees about Y gives about (0,
// 0.707, 0, 0.707).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  // Z, then X, then Y about the fixed axes: q = qY · qX · qZ.
  return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // A quaternion this short has no usable direction, and dividing by its length would give huge or
  // NaN parts.
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270. A tiny negative such as
// -1e-9 rounds to exactly 360 when 360 is added, which the last test turns into 0.
static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of qY·qX·qZ: read the rotation matrix R = Ry Rx Rz.
  float sinX = 2.0f * (w * x - y * z);
  sinX = clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near a pitch of ±90 degrees Y and Z turn about the same axis, so only their combination can be
  // recovered: euler angles (90, 50, 20) come back as (90, 30, 0). The threshold covers pitches
  // within about 0.26 degrees of vertical.
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold Z into Y.
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

// Turns local +Z onto `forward` and keeps local +Y as close to `up` as that allows.
Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() == 0) return identity();
  Vec3 r = cross(up, f);
  // When `up` is parallel to `forward` their cross product vanishes, so another axis stands in:
  // world up, or world right if `forward` is itself nearly vertical.
  if (r.sqrLength() < 1e-12f) r = cross(std::fabs(f.y) < 0.9f ? Vec3::up() : Vec3::right(), f);
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f → quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is large enough to divide by, which keeps s at
  // about 2 or more. A half turn about Y has diagonal (-1, 1, -1) and trace -1; the m11 branch
  // gets s = 4 and q = (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float angleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign is dropped and the result lies in 0 to 180. The
  // cap stops rounding from pushing acos out of its domain.
  float d = std::min(std::fabs(dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) gets close to zero as a divisor; for rotations less than about 3.6 degrees
  // apart a normalized linear blend is close enough.
  if (d > 0.9995f) {
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle == 0) return to;
  // With 90 degrees to go and maxDegrees 30 the fraction is 1/3; the cap at 1 prevents
  // overshooting `to`.
  return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float angleBetween(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqrLength() * b.sqrLength());
  // A zero-length vector has no direction, so the angle is given as 0 instead of dividing by zero.
  if (denom < 1e-15f) return 0;
  return std::acos(clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

// Signed shortest turn from a to b, in (-180, 180]: from 350 to 10 the remainder is -340, which
// becomes 20.
float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Direction and length are blended separately: halfway from (1, 0, 0) to (0, 3, 0) points at 45
// degrees with length 2.
Vec3 slerp(Vec3 a, Vec3 b, float f) {
  f = clamp01(f);
  float la = a.length(), lb = b.length();
  if (la < 1e-12f || lb < 1e-12f) return lerp(a, b, f);
  Vec3 na = a / la, nb = b / lb;
  float c = clamp(dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(c) * f;
  // The part of nb perpendicular to na spans the plane of the turn; it vanishes when the two are
  // parallel or opposite.
  Vec3 ortho = nb - na * c;
  if (ortho.sqrLength() < 1e-12f) {
    if (c > 0) return na * (la + (lb - la) * f);
    // Opposite directions: turn about any axis perpendicular to a.
    ortho = cross(na, std::fabs(na.y) < 0.9f ? Vec3::up() : Vec3::right());
  }
  ortho = ortho.normalized();
  Vec3 dir = na * std::cos(theta) + ortho * std::sin(theta);
  return dir * (la + (lb - la) * f);
}

// Each of the first three columns is a rotated axis times its scale, so a point is scaled, then
// rotated, then moved.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy + wz)) * s.x;
  r.m[0][2] = (2 * (xz - wy)) * s.x;
  r.m[1][0] = (2 * (xy - wz)) * s.y;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz + wx)) * s.y;
  r.m[2][0] = (2 * (xz + wy)) * s.z;
  r.m[2][1] = (2 * (yz - wx)) * s.z;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::translation(Vec3 t) { return trs(t, Quat::identity(), Vec3::one()); }

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  r.m[2][2] = (f + n) / (n - f);
  // Copies -z into w, so the later divide shrinks distant points. Depth -n maps to -1 and -f to
  // +1.
  r.m[2][3] = -1;
  r.m[3][2] = 2 * f * n / (n - f);
  r.m[3][3] = 0;
  return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0][0] = 2 / (rt - l);
  r.m[1][1] = 2 / (t - b);
  r.m[2][2] = -2 / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
  // World → camera local (inverse TRS), then flip Z so +Z forward becomes −Z.
  Mat4 inv = trs(eye, rot, Vec3::one()).inverse();
  // Only one entry is set, so this relies on a new Mat4 being the identity. A point 5 units ahead
  // of the camera ends up at z = -5, where the projections expect it.
  Mat4 flip;
  flip.m[2][2] = -1;
  return flip * inv;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4(p, 1);
  // The divide matters for projection matrices; w = 0 is left undivided.
  if (r.w != 0 && r.w != 1) return r.xyz() / r.w;
  return r.xyz();
}

// With w = 0 the translation column drops out, so directions turn and scale but do not move.
Vec3 Mat4::transformVector(Vec3 v) const { return (*this * Vec4(v, 0)).xyz(); }

Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

// Builds the adjugate from cofactors and divides it by the determinant, which reuses four of those
// cofactors.
Mat4 Mat4::inverse() const {
  const float* a = data();
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that flattens space, such as one with a zero scale, has no inverse; the caller gets a
  // default Mat4 and no error.
  if (std::fabs(det) < 1e-30f) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = inv[i] * id;
  return r;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool parseHexColor(std::string_view text, Color& out) {
  // The length is tested first, so text[0] is not read from an empty string.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // i runs over 1, 3, 5, 7, so i / 2 picks channels 0 to 3; "80" gives 128 / 255, about 0.502.
    // Six digits leave alpha at 1.
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only after every digit has parsed, so a failed call leaves `out` as it was.
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace pl
