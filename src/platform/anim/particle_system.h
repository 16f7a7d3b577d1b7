#pragma once
// The ParticleSystem component: emits particles at a rate and in bursts,
// moves them under gravity, fades their size and colour over their life, and
// hands them to the renderer as additive camera-facing quads. It advances in
// the animation phase of the frame and draws from the engine's seeded random
// generator, so a run is reproducible (docs/anim.md).

#include <cstdint>
#include <vector>

#include "platform/engine/object.h"

namespace pl::render {
struct RenderList;
}

namespace pl::anim {

/// A burst: `count` particles at `time` seconds into each cycle.
struct Burst {
  float time = 0;
  int count = 10;
};
PL_DESCRIBE_STRUCT(Burst) {
  PL_FIELD(time);
  PL_FIELD(count);
}

class ParticleSystem final : public engine::Component {
 public:
  // Scene fields.
  /// Starts playing when first enabled.
  bool playOnAwake = true;
  /// Length of one emission cycle, seconds; bursts repeat each cycle.
  float duration = 1;
  /// Repeats the cycle; otherwise emission ends after `duration`.
  bool looping = true;
  /// Particles per second while emitting.
  float rate = 10;
  /// Particles emitted at set times of each cycle.
  std::vector<Burst> bursts;
  /// Seconds a particle lives.
  float lifetime = 1;
  /// Speed at emission, units per second.
  float startSpeed = 1;
  /// Emission direction in the object's local axes.
  Vec3 direction{0, 1, 0};
  /// Half-angle of the emission cone around `direction`, degrees (0 = a line, 180 = every way).
  float spreadAngle = 25;
  /// Size (world units across) at birth and at death; linear in between.
  float startSize = 0.1f;
  float endSize = 0.1f;
  /// Colour at birth and at death (linear, may exceed 1 to glow; alpha fades).
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  /// Acceleration in world units per second², world axes.
  Vec3 gravity{0, 0, 0};
  /// Most particles alive at once (0..100000).
  int maxParticles = 200;
  /// Particles keep their world position when the object moves (false: they move with it).
  bool worldSpace = true;
  /// The emission switch at start.
  bool emitting = true;

  /// Starts from the beginning of a cycle when stopped; resumes when paused.
  void play();
  /// Clears every particle and plays from the beginning of a cycle.
  void restart();
  /// Freezes particles and emission where they are.
  void pause();
  /// Continues after pause().
  void resume();
  /// Ends emission; live particles play out their life.
  void stop();
  /// Removes every live particle.
  void clear();
  /// Played and neither paused nor stopped.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  /// The emission switch: while off, no rate or burst emission (particles keep moving).
  void setEmission(bool on) { emitting = on; }
  bool emissionEnabled() const { return emitting; }
  /// Live particles.
  std::size_t particleCount() const { return particles_.size(); }
  /// Seconds into the current cycle.
  float cycleTime() const { return static_cast<float>(cycleTime_); }

  /// Called by the animation system once per frame with the scaled frame time.
  void advance(float dt);
  /// Adds the live particles to a frame's list.
  void draw(render::RenderList& list) const;

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Particle {
    Vec3 position;  // world or local, per worldSpace
    Vec3 velocity;
    float age = 0;
  };
  // Emits `count` particles whose ages run evenly from `oldest` to `newest` seconds.
  void emit(int count, float newest, float oldest);
  void emitAt(int count, double age);
  int capacity() const;

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  double cycleTime_ = 0;
  double rateCarry_ = 0;   // fraction of a particle owed by the rate
  bool freshCycle_ = false;  // bursts at time 0 not yet played
  bool ended_ = false;       // a non-looping cycle finished emitting
};

}  // namespace pl::anim
