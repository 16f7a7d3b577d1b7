#pragma once
// Frame and step times. During onStep, deltaTime is the fixed step.

#include <cstdint>

namespace pl::engine {

struct Time {
  /// Scaled time of this frame (or the fixed step inside onStep), seconds.
  float deltaTime = 0;
  /// Real frame time, clamped to maximumDeltaTime, not scaled.
  float unscaledDeltaTime = 0;
  /// Length of one physics step, seconds (scene setting).
  float fixedDeltaTime = 0.002f;
  /// Most scaled time one frame may feed the physics with (catch-up limit).
  float maximumDeltaTime = 1.0f / 30.0f;
  /// Multiplies frame time for everything scaled; 0 stops physics and scaled waits.
  float timeScale = 1;
  /// Scaled seconds since the scene started.
  double time = 0;
  /// Unscaled seconds since the scene started.
  double unscaledTime = 0;
  /// Frames run so far in this scene (the first frame is 1).
  std::uint64_t frameCount = 0;
  /// Physics steps run so far in this scene.
  std::uint64_t stepCount = 0;
  /// True while onStep and physics run.
  bool inStep = false;
};

}  // namespace pl::engine
