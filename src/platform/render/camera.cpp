/*
 * Turns a camera description into matrices, a pixel rectangle and conversions between screen and
 * world. The conversions start from pixelRect, whose width over height is the aspect given to
 * projectionMatrix and unprojectAtDepth. Both widen through heightScale, so a picked point and the
 * drawn picture agree. An empty viewport uses an aspect of 1 instead of dividing by zero.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace pl::render {

Mat4 CameraView::viewMatrix() const { return Mat4::view(position, rotation); }

float CameraView::heightScale(float aspect) const {
  // Width is height times aspect, so keeping minAspect's width means growing the height: minAspect
  // 1.5 at aspect 0.75 gives 2.
  return aspect > 0 && minAspect > aspect ? minAspect / aspect : 1.0f;
}

Mat4 CameraView::projectionMatrix(float aspect) const {
  aspect = aspect > 0 ? aspect : 1;
  const float grow = heightScale(aspect);
  if (projection == Projection::Orthographic) {
    float h = orthographicSize * grow, w = h * aspect;
    return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
  }
  // The growth applies to the tangent of the half angle, not to the angle: 60 degrees grown by 2
  // gives about 98.
  const float fov = 2 * std::atan(std::tan(fieldOfView * kDegToRad * 0.5f) * grow) * kRadToDeg;
  return Mat4::perspective(fov, aspect, nearClip, farClip);
}

Rect CameraView::pixelRect(int sw, int sh) const {
  // Both edges are clamped before the size is taken, so an overhanging viewport is cut, not
  // shifted: x -0.25 with width 0.5 covers 0 to 0.25.
  float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
  float x1 = clamp01(viewport.x + viewport.width), y1 = clamp01(viewport.y + viewport.height);
  return {x0 * static_cast<float>(sw), y0 * static_cast<float>(sh), (x1 - x0) * static_cast<float>(sw),
          (y1 - y0) * static_cast<float>(sh)};
}

Mat4 CameraView::viewProjection(int sw, int sh) const {
  Rect r = pixelRect(sw, sh);
  return projectionMatrix(r.height > 0 ? r.width / r.height : 1) * viewMatrix();
}

namespace {
// Point in world space for normalised device x, y and a view depth along +Z.
Vec3 unprojectAtDepth(const CameraView& cam, float ndcX, float ndcY, float depth, float aspect) {
  const Vec3 fwd = cam.rotation * Vec3::forward();
  const Vec3 right = cam.rotation * Vec3::right();
  const Vec3 up = cam.rotation * Vec3::up();
  const float grow = cam.heightScale(aspect);
  if (cam.projection == Projection::Orthographic) {
    float h = cam.orthographicSize * grow;
    return cam.position + right * (ndcX * h * aspect) + up * (ndcY * h) + fwd * depth;
  }
  float t = std::tan(cam.fieldOfView * kDegToRad * 0.5f) * grow;
  return cam.position + (right * (ndcX * t * aspect) + up * (ndcY * t) + fwd) * depth;
}
}  // namespace

Vec3 CameraView::viewportToWorldPoint(Vec3 vp, int sw, int sh) const {
  Rect r = pixelRect(sw, sh);
  float aspect = r.height > 0 ? r.width / r.height : 1;
  return unprojectAtDepth(*this, vp.x * 2 - 1, vp.y * 2 - 1, vp.z, aspect);
}

Ray CameraView::screenPointToRay(Vec2 px, int sw, int sh) const {
  Rect r = pixelRect(sw, sh);
  float aspect = r.height > 0 ? r.width / r.height : 1;
  float nx = r.width > 0 ? (px.x - r.x) / r.width * 2 - 1 : 0;
  float ny = r.height > 0 ? (px.y - r.y) / r.height * 2 - 1 : 0;
  Vec3 nearP = unprojectAtDepth(*this, nx, ny, nearClip, aspect);
  Vec3 farP = unprojectAtDepth(*this, nx, ny, farClip, aspect);
  return {nearP, (farP - nearP).normalized()};
}

Vec3 CameraView::worldToScreenPoint(Vec3 world, int sw, int sh) const {
  Rect r = pixelRect(sw, sh);
  Vec4 clip = viewProjection(sw, sh) * Vec4(world, 1);
  float along = dot(world - position, rotation * Vec3::forward());
  // Keeps the division finite where clip w is 0. A point behind the camera still gets an x and y,
  // so callers have to check the sign of z.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {r.x + (clip.x / w * 0.5f + 0.5f) * r.width, r.y + (clip.y / w * 0.5f + 0.5f) * r.height, along};
}

}  // namespace pl::render
