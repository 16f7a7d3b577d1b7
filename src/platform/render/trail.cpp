#include "platform/render/trail.h"

namespace pl::render {

void Trail::update(Vec3 position, float now) {
  while (count_ > 0 && now - at(0).time > lifetime) --count_;
  if (!emitting) return;
  if (count_ > 1) {
    // The head point follows the ball; it stays behind as a point of its own
    // once the ball is minVertexDistance from the point before it. (Measured
    // from the head itself, a slow ball would only ever drag the head along.)
    const Point& fixed = points_[(head_ + kCapacity - 2) % kCapacity];
    if (distance(fixed.position, position) < minVertexDistance) {
      points_[(head_ + kCapacity - 1) % kCapacity] = {position, now};
      return;
    }
  }
  points_[head_] = {position, now};
  head_ = (head_ + 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
}

void Trail::clear() { count_ = 0; }

float Trail::age(size_t i, float now) const {
  return lifetime > 0 ? clamp01((now - at(i).time) / lifetime) : 1.0f;
}

}  // namespace pl::render
