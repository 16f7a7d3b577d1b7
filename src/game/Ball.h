#pragma once
// Every ball: speed limit, trail, rolling sound, nudge and the pause freeze.

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"

class Ball : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::physics::RigidBody> rb;
  pl::engine::Ref<pl::render::TrailRenderer> trail;
  // Scene fields (set on the ball template).
  float maxSpeed = 25;
  float Speed_To_Activate_Trail = 0.5f;
  /// The trail is currently hidden.
  bool b_trail = true;
  pl::Vec3 tmp_vel;
  pl::engine::Ref<pl::audio::AudioSource> roll_audio;
  /// The rolling sound is stopped.
  bool once = false;
  float min_Mag_roll_audio = 1;
  float tmp_Save_Min_Mag = 0;
  float Shake_Force = 2;
  bool b_OnHole = false;

  /// Adds Shake_Force × Direction to the ball's velocity (mass independent).
  void Ball_Shake(pl::Vec3 Direction);
  /// Freeze (saving the velocity) or thaw; called once on pause and once on resume.
  void Ball_Pause();
  /// A kickout hole holds the ball; the pause leaves it alone.
  void OnHole();
  void OutsideHole();

  void onStart() override;
  void onStep(float dt) override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
};
