#include "platform/render/quality_governor.h"

#include <algorithm>
#include <cmath>

namespace pl::render {

namespace {
constexpr int kStretch = 30;  // frames per measurement
}  // namespace

QualityGovernor::QualityGovernor(const Settings& settings) : settings_(settings) {
  // The scene's cost goes with its pixels; scaling up with sharpening costs
  // a full-size pass, the plain one about half of that; fewer lights save
  // shading where the picture is smallest.
  for (float s : {1.0f, 0.9f, 0.8f, 0.7f, 0.6f}) ladder_.push_back({s, true, 0, true, true});
  for (float s : {0.6f, 0.55f, 0.5f}) ladder_.push_back({s, false, 0, true, true});
  for (float s : {0.5f, 0.45f}) ladder_.push_back({s, false, 2, true, true});
  // The last steps give up the glow and then the shadows.
  ladder_.push_back({0.45f, false, 2, false, true});
  ladder_.push_back({0.45f, false, 2, false, false});
}

bool QualityGovernor::frameDone(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return false;
  if (warmUp_ > 0) {
    --warmUp_;
    return false;
  }
  sum_ += seconds;
  if (++frames_ < kStretch) return false;
  const double mean = sum_ / frames_;
  sum_ = 0;
  frames_ = 0;
  measuredFps_ = 1 / mean;
  const double budget = 1 / settings_.targetFps;
  const int last = static_cast<int>(ladder_.size()) - 1;
  const int before = level_;
  if (mean > budget * 1.08) {
    // Far over the budget: more than one step at once.
    const int steps = 1 + (mean > budget * 1.5) + (mean > budget * 2.5);
    level_ = std::min(last, level_ + steps);
    if (level_ > before) tooSlow_ = before;
    wait_ = 4;
    quiet_ = 0;
  } else if (mean < budget * 0.75 && level_ > 0) {
    // Room to spare: one step better after a while, but not back to a level
    // that was too slow, unless that was long ago (the load may have gone).
    if (wait_ > 0) {
      --wait_;
    } else if (level_ - 1 > tooSlow_) {
      --level_;
    } else if (++quiet_ > 20) {
      tooSlow_ = -1;
      quiet_ = 0;
    }
  }
  if (level_ != before) warmUp_ = 3;  // new targets: the next frames settle first
  return level_ != before;
}

}  // namespace pl::render
