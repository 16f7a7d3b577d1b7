#pragma once
// The multiball kicker: catches a ball, holds it at Spawn, then kicks it
// along Spawn's forward direction. Its box catches when solid and lets balls
// pass when it is a trigger volume.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

class MultiBall : public pl::engine::Component {
 public:
  // Scene fields.
  int index = 0;
  std::vector<pl::engine::Ref<pl::engine::Object>> Gestionnaire_Parent;
  std::string functionToCall = "Counter";
  pl::engine::Ref<pl::engine::Object> Spawn;
  pl::engine::Ref<pl::engine::Object> tmp_Ball;
  pl::engine::Asset<pl::audio::Clip> s_Shoot_Ball;
  pl::engine::Ref<pl::audio::AudioSource> source;
  pl::engine::Ref<pl::physics::RigidBody> rb;
  float Time_Part_1 = 2;
  float tmp_Time = 0;
  bool b_Part_1 = true;
  float Slingshot_force = 4;
  float Time_Part_2 = 0;
  float tmp_Time_2 = 0;
  bool b_Part_2 = true;
  bool Kickback = false;
  pl::engine::Ref<pl::engine::Object> obj_Led;
  pl::engine::Ref<pl::physics::BoxCollider> Box;
  bool Pause = false;
  /// The camera follower object "Pivot_Cam"; told "ChangeSmoothTimeInit" after a kick.
  pl::engine::Ref<pl::engine::Object> pivotCam;

  /// Puts the caught ball at Spawn, at rest, dynamic.
  void Ball_Respawn();
  /// Kicks the caught ball along Spawn's forward direction.
  void Ball_AddForceExplosion();
  /// Switches the box between catching (solid) and passing (trigger).
  void KickBack_MultiOnOff();
  void F_Pause();
  /// Back to idle and passing (return to the attract state).
  void initHole();

  void onStart() override;
  void onFrame(float dt) override;
  void onContactEnter(const pl::engine::Contact& c) override;
};
