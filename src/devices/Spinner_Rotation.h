#pragma once
// The spinning flap of a spinner (tag "spinner"), on a hinge whose motor
// spins it: Spin sets the motor's target velocity from the ball's speed,
// and the speed dies away each frame. The game manager's pause holds the
// flap with the hinge's limits and stops the decay.

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/hinge_joint.h"

class Spinner_Rotation final : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::physics::HingeJoint> hinge;       ///< the flap's hinge
  bool b_Timer = false;                                 ///< the motor speed is dying away
  pl::engine::Asset<pl::audio::Clip> Sfx_Hit;           ///< scene: the spin sound
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  bool b_Pause = false;
  /// Scene: motor degrees per second per unit of ball speed (1000 for a
  /// table in metres; a table at 10 cm per unit sets 100).
  float velocityPerSpeed = 1000;
  /// Scene: how fast the motor speed dies away, degrees per second per second.
  float decayPerSecond = 700;

  /// Spins the flap at value × velocityPerSpeed degrees per second (signed: the ball's direction).
  void Spin(float value);
  /// Holds the flap (hinge limits on) / lets it go.
  void F_Pause_Start();
  void F_Pause_Stop();

  void onStart() override;
  void onFrame(float dt) override;
};
