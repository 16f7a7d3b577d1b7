#pragma once
// The plunger rod: slides back along local z while held, stores an energy
// that grows with the square of the pull, and on release gives the resting
// ball a velocity change along the plunger's forward axis.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

class Manager_Input_Setting;

class Spring_Launcher : public pl::engine::Component {
 public:
  bool _GetButton = false;
  /// Scene field: one press fires a fixed shot.
  bool Auto_Mode = false;
  pl::engine::Ref<pl::physics::RigidBody> rb_Ball;
  bool Activate = false;
  std::string name_F = "return";
  float _Spring_Force = 7;
  float tmp_Spring_Force = 0;
  pl::engine::Asset<pl::audio::Clip> Sfx_Pull;
  bool Play_Once = false;
  pl::engine::Asset<pl::audio::Clip> Sfx_Kick;
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  float Spring_Max_Position = 0;
  float Spring_Min_Position = -0.6f;
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Input_Setting> gameManager_Input;
  float Cam_Change_Min = 0.4f;
  /// "Main Camera": receives "PlayPlunger" / "PlayIdle" for its view selector.
  pl::engine::Ref<pl::engine::Object> Camera_Board;
  float Timer = 0.5f;
  float tmp_Timer = 0;
  bool b_Timer = false;
  bool Ball_ExitThePlunger = false;
  bool b_Debug = false;
  bool b_touch = false;
  bool b_Tilt = false;
  pl::engine::Ref<pl::engine::Object> obj_Mission_SkillShot;
  bool springIsPulled = false;
  /// Scene field: enabled by F_Activate, disabled by F_Desactivate.
  pl::engine::Ref<pl::physics::BoxCollider> _BoxCollider;
  /// Scene field: touch area shown only while a ball rests on the plunger.
  pl::engine::Ref<pl::engine::Object> Mobile_Collider_zl;

  void F_Activate();
  void F_Desactivate();
  void F_Activate_After_Tilt();
  void Tilt_Mode();
  /// The detector reports the resting ball body, or null when it left.
  void BallOnPlunger(pl::physics::RigidBody* ball);
  /// The launch.
  void Ball_AddForceExplosion();
  void Connect_Plunger_To_Skillshot_Mission(pl::engine::Object* obj);
  void F_InputGetButton();
  void F_Debug();
  /// On-screen plunger button pressed / released.
  void ActivatePlunger();
  void DeactivatePlunger();

  void onStart() override;
  void onFrame(float dt) override;

 private:
  bool bindingHeld() const;
  bool bindingPressed() const;
  void startPullSound();
  void askCamera(const char* view);
  float rodZ() const;
  void setRodZ(float z);
};
