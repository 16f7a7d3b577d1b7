/*
 * Decides which view the pivot shows and passes it on through newTarget, Plunger and ExitPlunger.
 * CamView holds the choice, and a cool-down counted in onFrame spaces the changes out. Multiball
 * stores the view in LastView, blocks the player's requests and returns to it afterwards, later if
 * the cool-down is still running. Animator parameters are raised by the request methods, and
 * onFrame lowers the move and shake ones once their states are reached.
 */
#include "cameras/Camera_Movement.h"

#include <string>

#include "cameras/CameraSmoothFollow.h"
#include "platform/engine/scene.h"

namespace {
// Animator parameters and states of the camera (table data names them so).
constexpr const char* kMove = "b_Move";
constexpr const char* kIdleView = "b_Idle_View";
constexpr const char* kPlunger = "b_Plunger";
constexpr const char* kShake = "b_Shake";
constexpr const char* kMovementState = "Base.Movement";
constexpr const char* kIdleState = "Base.Idle_View_1";
constexpr const char* kShakeStates[] = {"Base.Shake_Right",         "Base.Shake_Left",         "Base.Shake_Up",
                                        "Base.Shake_Right_Plunger", "Base.Shake_Left_Plunger", "Base.Shake_Up_Plunger"};
}  // namespace

// Without an animator every state reads as false, so callers need no check of their own.
bool Camera_Movement::inState(const char* fullName) const { return anim && anim->isInState(fullName); }

void Camera_Movement::onStart() {
  anim = getComponent<pl::anim::Animator>();
  obj_Pivot_Cam = scene().find("Pivot_Cam");
  if (obj_Pivot_Cam) cameraSmoothFollow = obj_Pivot_Cam->getComponent<CameraSmoothFollow>();
  if (CameraSmoothFollow* pivot = cameraSmoothFollow.get()) {
    pivot->PlayerChangeTheCamera = true;
    // If the scripted move is already playing, view 8 keeps the pivot from gliding against it.
    if (inState(kMovementState)) pivot->newTarget(8);
    else pivot->newTarget(1);
  }
  LastView = CamView;
  if (pl::engine::Object* panel = scene().find("PauseAndView")) {
    pl::engine::Object* label = nullptr;
    pl::engine::Object* pauseButton = nullptr;
    panel->forEachInTree([&](pl::engine::Object& o) {
      if (!label && o.name() == "Text_Camera") label = &o;
    }, true);
    if (label) Txt = label->getComponent<pl::ui::Text>();
    panel->forEachInTree([&](pl::engine::Object& o) {
      if (!pauseButton && o.name() == "btn_Mobile_Pause") pauseButton = &o;
    }, true);
    if (label && pauseButton) {
      // Done after both walks, because changing the parent during a walk would alter the tree
      // being visited.
      label->setParent(pauseButton);
      label->setActive(true);
    }
  }
  if (cameraSmoothFollow && cameraSmoothFollow->Mode2DCam) CamStyle2D = true;
}

void Camera_Movement::onFrame(float dt) {
  // The request is dropped once the state is reached, so it does not stay up and ask for the move
  // again.
  if (anim && inState(kMovementState)) anim->setBool(kMove, false);
  if (!b_ChangeViewEnable) {
    Timer_ChangeView = pl::moveTowards(Timer_ChangeView, kCoolDown, dt);
    // The exact comparison relies on moveTowards stopping at kCoolDown instead of stepping past
    // it.
    if (Timer_ChangeView == kCoolDown) {
      Timer_ChangeView = 0;
      b_ChangeViewEnable = true;
      // Comes after the flag is set, because the restore clears it again to start a cool-down of
      // its own.
      if (restorePending_) restoreAfterMultiBall();
    }
  }
  if (anim) {
    for (const char* s : kShakeStates) {
      if (anim->isInState(s)) {
        // Cleared as soon as a shake state is entered, so one nudge does not keep asking for more
        // shakes.
        anim->setInteger(kShake, 0);
        break;
      }
    }
  }
}

int Camera_Movement::nextView(int from) const {
  // A start outside the cycle (the multiball view) continues from the view before it.
  if (from < 1 || from > 4) from = LastView >= 1 && LastView <= 4 ? LastView : 0;
  int view = from;
  for (int i = 0; i < 4; ++i) {
    // Wraps 4 to 1 and tries the starting view last. From 2 with view 3 unset it tries 3, then
    // returns 4; from 6 with LastView 2 it starts at 2.
    view = view % 4 + 1;
    if (!cameraSmoothFollow || cameraSmoothFollow->viewIsSet(view)) return view;
  }
  return from % 4 + 1;  // no view has a target: the plain cycle
}

void Camera_Movement::showView(int view) {
  if (Txt) Txt->setText(std::to_string(view));
}

void Camera_Movement::Selected_Cam() {
  if (CamStyle2D || !b_ChangeViewEnable || CameraMultiBall || inState(kMovementState)) return;
  b_ChangeViewEnable = false;
  CamView = nextView(CamView);
  if (CameraSmoothFollow* pivot = cameraSmoothFollow.get()) {
    pivot->PlayerChangeTheCamera = true;
    // While the plunger holds the camera the pivot refuses this, but CamView has moved on and
    // PlayIdle applies it later through ExitPlunger.
    pivot->newTarget(CamView);
  }
  showView(CamView);
}

void Camera_Movement::Shake_Cam(int shake) {
  if (anim) anim->setInteger(kShake, shake);
}

void Camera_Movement::PlayIdle() {
  if (CamStyle2D) return;
  if (anim) {
    anim->setInteger(kShake, 0);
    anim->setBool(kPlunger, false);
  }
  if (cameraSmoothFollow) cameraSmoothFollow->ExitPlunger(CamView);
}

void Camera_Movement::PlayPlunger() {
  // Without an animator there is no pose to wait for: the request is taken
  // once per stay on the plunger (the plunger repeats it every step).
  if (anim) {
    // In any other state, such as a shake, the request is dropped and relies on being repeated.
    if (!inState(kIdleState) && !inState(kMovementState)) return;
    anim->setInteger(kShake, 0);
    anim->setBool(kPlunger, true);
  } else if (cameraSmoothFollow && cameraSmoothFollow->Plunger_Activate) {
    return;
  }
  if (cameraSmoothFollow) cameraSmoothFollow->Plunger(5);
}

void Camera_Movement::PlayAnimation() {
  if (anim) anim->setBool(kMove, true);
}

void Camera_Movement::Camera_MultiBall_Start() {
  if (CamStyle2D) return;
  // A multiball starting again before the last one's return was applied
  // keeps the view from before that multiball.
  if (!restorePending_) LastView = CamView;
  restorePending_ = false;
  // Views 3 and 4 stay as they are, and so does any view during the cool-down. CameraMultiBall is
  // still set below, so Selected_Cam is blocked either way.
  if ((CamView == 1 || CamView == 2) && b_ChangeViewEnable) {
    CamView = 6;
    b_ChangeViewEnable = false;
    if (CameraSmoothFollow* pivot = cameraSmoothFollow.get()) {
      pivot->PlayerChangeTheCamera = true;
      pivot->newTarget(6);
    }
  }
  if (Txt) Txt->setText("");
  CameraMultiBall = true;
}

void Camera_Movement::Camera_MultiBall_Stop() {
  if (CamStyle2D) return;
  CameraMultiBall = false;
  // A multiball that starts at 0 s and stops at 0.2 s keeps view 6 until the cool-down ends at 0.5
  // s; onFrame then restores LastView and a new cool-down begins.
  if (b_ChangeViewEnable) restoreAfterMultiBall();
  else restorePending_ = true;
}

void Camera_Movement::restoreAfterMultiBall() {
  restorePending_ = false;
  b_ChangeViewEnable = false;
  CamView = LastView;
  // Views 1 to 4 share the idle value 1.
  if (anim) anim->setInteger(kIdleView, LastView <= 4 ? 1 : LastView);
  if (CameraSmoothFollow* pivot = cameraSmoothFollow.get()) {
    pivot->PlayerChangeTheCamera = true;
    pivot->newTarget(CamView);
  }
  showView(LastView);
}

void Camera_Movement::StartPauseMode() {
  // Freezes only the animator; the pivot's glide is held by CameraSmoothFollow's own
  // StartPauseMode.
  if (anim) anim->setSpeed(0);
}

void Camera_Movement::StopPauseMode() {
  if (anim) anim->setSpeed(1);
}

PL_REGISTER_COMPONENT(Camera_Movement) {
  PL_FIELD(CamView);
  PL_MESSAGE(Selected_Cam);
  PL_MESSAGE(Shake_Cam);
  PL_MESSAGE(PlayIdle);
  PL_MESSAGE(PlayPlunger);
  PL_MESSAGE(PlayAnimation);
  PL_MESSAGE(Camera_MultiBall_Start);
  PL_MESSAGE(Camera_MultiBall_Stop);
  PL_MESSAGE(StartPauseMode);
  PL_MESSAGE(StopPauseMode);
}
