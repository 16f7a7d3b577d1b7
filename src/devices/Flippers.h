#pragma once
// A flipper bat hung on a hinge joint: the motor is on while the player holds
// the flipper and off otherwise, so the hinge's spring brings the bat back.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/physics/hinge_joint.h"

class Manager_Input_Setting;

class Flippers : public pl::engine::Component {
 public:
  bool _GetButton = false;
  /// Binding name: a key name in key mode, an axis name in button mode.
  std::string name_F;
  // Scene fields: which side(s) this flipper answers.
  bool b_Flipper_Left = false;
  bool b_Flipper_Right = false;
  pl::engine::Ref<pl::physics::HingeJoint> hinge;
  /// Scene field: the flip sound (may be empty).
  pl::engine::Asset<pl::audio::Clip> Sfx_Flipper;
  pl::engine::Ref<pl::audio::AudioSource> source;
  bool Activate = false;
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Input_Setting> gameManager_Input;
  bool b_touch = false;
  bool b_Pause = false;
  /// Scene field: activation and pause requests leave Activate unchanged.
  bool b_Debug = false;
  bool Down = false;
  bool b_PullPlunger = false;

  void F_Activate();
  void F_Desactivate();
  void F_Pause_Start();
  void F_Pause_Stop();
  void F_InputGetButton();
  /// On-screen flipper button pressed / released.
  void ActivateFlipper();
  void DeactivateFlipper();
  void PreventBugWhenOrientationChange();

  void onCreate() override;
  void onStart() override;
  /// Keys and controller axes move the bat from the physics step where they
  /// changed; touches, the sound and the spring follow in onFrame.
  void onStep(float dt) override;
  void onFrame(float dt) override;

 private:
  pl::engine::Routine WaitToInit();
  void playFlipSound();
  /// The binding (key held, or axis past 0.4 in button mode) is pressed now.
  bool bindingPressed(const pl::input::Input& in);
  pl::input::Key bindingKey();
  std::string keyName_;  // the name_F that key_ was resolved from
  pl::input::Key key_ = pl::input::Key::None;
};
