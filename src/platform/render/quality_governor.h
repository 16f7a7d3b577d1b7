#pragma once
// Keeps a window's frame rate when the GL is too slow for the full picture
// (software GL): from the times of the frames drawn it steps down a ladder
// of frame qualities (the 3D scene drawn smaller and scaled up sharply, then
// scaled up plainly, then with fewer lights per mesh) and back up when there
// is room, so that the picture gives way before the game loses time.

#include <vector>

#include "platform/render/backend.h"

namespace pl::render {

class QualityGovernor {
 public:
  struct Settings {
    double targetFps = 60;  ///< the rate to keep (a display's refresh)
  };
  QualityGovernor() : QualityGovernor(Settings{}) {}
  explicit QualityGovernor(const Settings& settings);

  /// Called after each drawn frame with its wall-clock time in seconds.
  /// Returns true when quality() changed (the caller sets it on the renderer).
  bool frameDone(double seconds);
  /// The quality to draw at.
  const FrameQuality& quality() const { return ladder_[static_cast<std::size_t>(level_)]; }
  /// Steps below the full picture (0 = full).
  int level() const { return level_; }
  /// Mean frame rate of the last measured stretch (0 before the first).
  double measuredFps() const { return measuredFps_; }
  /// The qualities, from the full picture down.
  const std::vector<FrameQuality>& ladder() const { return ladder_; }

 private:
  Settings settings_;
  std::vector<FrameQuality> ladder_;
  int level_ = 0;
  double sum_ = 0;
  int frames_ = 0;
  int warmUp_ = 20;      // frames to skip: the first ones compile shaders and upload
  int wait_ = 0;         // stretches to wait before trying a better quality
  int quiet_ = 0;        // stretches with room to spare just below a level found too slow
  int tooSlow_ = -1;     // the best level found too slow lately (-1: none)
  double measuredFps_ = 0;
};

}  // namespace pl::render
