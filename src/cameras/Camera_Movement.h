#pragma once
// The view selector on the main camera ("Main Camera", tag "MainCamera"),
// which hangs on the camera pivot: cycles the base views, switches to the
// plunger view while a ball waits on the plunger and to the multiball view,
// shows the view number on the pause-and-view panel, and plays the nudge
// shakes through the camera's animator (table data: the parameters "b_Move",
// "b_Idle_View", "b_Plunger", "b_Shake" and the states named below).

#include "platform/anim/animator.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"

class CameraSmoothFollow;

class Camera_Movement : public pl::engine::Component {
 public:
  /// Seconds after a view change during which the next one is refused.
  static constexpr float kCoolDown = 0.5f;

  pl::engine::Ref<pl::anim::Animator> anim;    ///< the camera's own animator
  int CamView = 1;                             ///< current base view 1-4, or 6 during multiball
  pl::engine::Ref<pl::ui::Text> Txt;           ///< "Text_Camera" of the pause-and-view panel, or none
  bool b_ChangeViewEnable = true;              ///< false during the cool-down after a change
  float Timer_ChangeView = 0;                  ///< elapsed cool-down
  pl::engine::Ref<pl::engine::Object> obj_Pivot_Cam;       ///< "Pivot_Cam"
  pl::engine::Ref<CameraSmoothFollow> cameraSmoothFollow;  ///< its follower
  bool CameraMultiBall = false;                ///< the multiball view is active
  int LastView = 1;                            ///< view to return to after multiball
  bool CamStyle2D = false;                     ///< the pivot is in 2D mode

  /// The player's change-view request (view binding, view button).
  void Selected_Cam();
  /// A nudge shake: 1 right, 2 left, 3 up.
  void Shake_Cam(int shake);
  /// Back from the plunger view to the current base view (launch, attract state).
  void PlayIdle();
  /// The plunger view while a ball waits on the plunger.
  void PlayPlunger();
  /// Starts the scripted camera move.
  void PlayAnimation();
  void Camera_MultiBall_Start();
  void Camera_MultiBall_Stop();
  void StartPauseMode();
  void StopPauseMode();

  void onStart() override;
  void onFrame(float dt) override;

 private:
  bool inState(const char* fullName) const;
  /// The view after `from` in the cycle 1-4, skipping views the pivot has no target for.
  int nextView(int from) const;
  /// The return from the multiball view to LastView.
  void restoreAfterMultiBall();
  void showView(int view);

  // A multiball that ended during the cool-down: its return to LastView waits for the cool-down's end.
  bool restorePending_ = false;
};
