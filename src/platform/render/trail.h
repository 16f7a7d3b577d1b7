#pragma once
// Ribbon left behind a moving point (the ball's trail). The owner calls
// update() once per frame with the point's position and the time; the
// renderer draws the ribbon facing the camera.

#include <array>
#include <cstddef>

#include "platform/render/types.h"

namespace pl::render {

/// Trail state: a fixed ring of timestamped points (no allocation).
class Trail {
 public:
  static constexpr size_t kCapacity = 128;  ///< most points kept
  struct Point {
    Vec3 position;
    float time = 0;  ///< seconds, as passed to update()
  };

  float lifetime = 0.4f;          ///< seconds a point lives
  float minVertexDistance = 0.02f;///< world units between stored points
  float startWidth = 0.05f;       ///< world units at the head
  float endWidth = 0;             ///< world units at the tail
  Color startColor = Color::white();          ///< linear colour at the head
  Color endColor{1, 1, 1, 0};                 ///< linear colour at the tail
  bool emitting = true;           ///< false: stops adding points, the tail fades out

  /// Adds the point's new position (if moved far enough) and drops points
  /// older than `lifetime`; `now` is seconds on any steady clock.
  void update(Vec3 position, float now);
  /// Removes every point (after a teleport).
  void clear();
  /// Number of live points.
  size_t size() const { return count_; }
  /// Point `i`, 0 the oldest.
  const Point& at(size_t i) const { return points_[(head_ + kCapacity - count_ + i) % kCapacity]; }
  /// Age fraction 0 (new) … 1 (expired) of point `i` at time `now`.
  float age(size_t i, float now) const;
  /// Width at age fraction `f` (0 head … 1 tail).
  float widthAt(float f) const { return startWidth + (endWidth - startWidth) * clamp01(f); }
  /// Colour at age fraction `f` (0 head … 1 tail).
  Color colorAt(float f) const { return lerp(startColor, endColor, f); }

 private:
  std::array<Point, kCapacity> points_{};
  size_t head_ = 0;   // next write slot
  size_t count_ = 0;
};

}  // namespace pl::render
