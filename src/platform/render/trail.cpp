#include "platform/render/trail.h"

namespace pl::render {

void Trail::update(Vec3 position, float now) {
  while (count_ > 0 && now - at(0).time > lifetime) --count_;
  if (!emitting) return;
  if (count_ > 0) {
    Point& last = points_[(head_ + kCapacity - 1) % kCapacity];
    if (distance(last.position, position) < minVertexDistance && count_ > 1) {
      // Too close to the last stored point: move the head point instead so
      // the ribbon still reaches the ball.
      last = {position, now};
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
