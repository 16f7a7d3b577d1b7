#include "devices/Spring_Launcher.h"

#include "devices/touch_ray.h"
#include "game/Manager_Input_Setting.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"

PL_REGISTER_COMPONENT(Spring_Launcher) {
  PL_FIELD(_GetButton);
  PL_FIELD(Auto_Mode);
  PL_FIELD(name_F);
  PL_FIELD(_Spring_Force);
  PL_FIELD(Sfx_Pull);
  PL_FIELD(Sfx_Kick);
  PL_FIELD(Spring_Max_Position);
  PL_FIELD(Spring_Min_Position);
  PL_FIELD(Cam_Change_Min);
  PL_FIELD(Timer);
  PL_FIELD(_BoxCollider);
  PL_FIELD(Mobile_Collider_zl);
  PL_MESSAGE(F_Activate);
  PL_MESSAGE(F_Desactivate);
  PL_MESSAGE(F_Activate_After_Tilt);
  PL_MESSAGE(Tilt_Mode);
  PL_MESSAGE(Ball_AddForceExplosion);
  PL_MESSAGE(Connect_Plunger_To_Skillshot_Mission);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(F_Debug);
  PL_MESSAGE(ActivatePlunger);
  PL_MESSAGE(DeactivatePlunger);
}

using pl::input::TouchPhase;

void Spring_Launcher::F_Activate() {
  b_Timer = true;
  Ball_ExitThePlunger = false;
  if (_BoxCollider) _BoxCollider->setEnabled(true);
}

void Spring_Launcher::F_Desactivate() {
  Activate = false;
  if (_BoxCollider) _BoxCollider->setEnabled(false);
}

void Spring_Launcher::F_Activate_After_Tilt() {
  b_Tilt = false;
  F_Activate();
}

void Spring_Launcher::Tilt_Mode() { b_Tilt = true; }

void Spring_Launcher::BallOnPlunger(pl::physics::RigidBody* ball) {
  if (!b_Debug && ball) askCamera("PlayPlunger");
  if (ball) F_Activate();
  else F_Desactivate();
  rb_Ball = ball;
}

void Spring_Launcher::Ball_AddForceExplosion() {
  pl::physics::RigidBody* ball = rb_Ball.get();
  if (!ball) return;
  const pl::Vec3 forward = transform().forward();
  if (Auto_Mode) {
    if (!b_Debug) askCamera("PlayIdle");
    ball->addVelocityChange(forward * _Spring_Force);
  } else {
    const float e = tmp_Spring_Force;
    ball->addVelocityChange(forward * (_Spring_Force * e * e));
    if (e > Cam_Change_Min) {
      askCamera("PlayIdle");
      Ball_ExitThePlunger = true;
      if (obj_Mission_SkillShot) obj_Mission_SkillShot->send("Skillshot_Mission");
    }
  }
  if (sound_ && !sound_->isPlaying() && Sfx_Kick) sound_->playOneShot(Sfx_Kick);
  rb_Ball.reset();
  tmp_Spring_Force = 0;
}

void Spring_Launcher::Connect_Plunger_To_Skillshot_Mission(pl::engine::Object* obj) { obj_Mission_SkillShot = obj; }

void Spring_Launcher::F_InputGetButton() { _GetButton = true; }

void Spring_Launcher::F_Debug() { b_Debug = true; }

void Spring_Launcher::ActivatePlunger() {
  startPullSound();
  b_touch = true;
}

void Spring_Launcher::DeactivatePlunger() { b_touch = false; }

void Spring_Launcher::onStart() {
  // The launch fires when the returning rod reaches exactly z = 0.
  if (!Auto_Mode && (Spring_Max_Position != 0.0f || rodZ() != 0.0f)) {
    pl::log::warn("Spring_Launcher on '", object().path(), "': the rod rests at local z ", rodZ(),
                  " with Spring_Max_Position ", Spring_Max_Position,
                  "; both must be 0 or a manual launch never fires (move the rod's parent instead)");
  }
  Camera_Board = scene().find("Main Camera");
  sound_ = getComponent<pl::audio::AudioSource>();
  if (pl::engine::Object* gm = scene().find("Manager_Game")) {
    obj_Game_Manager = gm;
    gameManager_Input = gm->getComponent<Manager_Input_Setting>();
    if (gameManager_Input) name_F = gameManager_Input->Plunger;
  }
}

bool Spring_Launcher::bindingHeld() const {
  if (name_F.empty()) return false;
  const pl::input::Input& in = pl::input::inputOf(engine());
  return _GetButton ? in.button(name_F) : in.keyHeld(name_F);
}

bool Spring_Launcher::bindingPressed() const {
  if (name_F.empty()) return false;
  const pl::input::Input& in = pl::input::inputOf(engine());
  return _GetButton ? in.buttonDown(name_F) : in.keyDown(name_F);
}

void Spring_Launcher::startPullSound() {
  if (sound_ && !sound_->isPlaying() && Sfx_Pull && !Play_Once) {
    sound_->playOneShot(Sfx_Pull, 0.7f);
    Play_Once = true;
  }
}

// The view selector on "Main Camera" answers these by name; without one the
// plunger works without camera changes.
void Spring_Launcher::askCamera(const char* view) {
  if (b_Debug || !Camera_Board) return;
  Camera_Board->send(view);
}

float Spring_Launcher::rodZ() const { return transform().localPosition().z; }

void Spring_Launcher::setRodZ(float z) {
  pl::Vec3 p = transform().localPosition();
  p.z = z;
  transform().setLocalPosition(p);
}

void Spring_Launcher::onFrame(float dt) {
  // Nothing runs without a ball resting on the plunger: the rod stays where
  // it is and the activation delay and the tilt kick wait for the next ball.
  if (!rb_Ball) {
    if (Mobile_Collider_zl && Mobile_Collider_zl->activeSelf()) Mobile_Collider_zl->setActive(false);
    return;
  }
  if (Mobile_Collider_zl && !Mobile_Collider_zl->activeSelf()) Mobile_Collider_zl->setActive(true);

  // A touch that lands on one of the plunger's touch areas holds it; a press
  // on an interface control is not a table touch. Any finger lifted anywhere,
  // on a control too, lets go.
  const pl::input::Input& in = pl::input::inputOf(engine());
  for (const pl::input::Touch& t : in.touches()) {
    if (t.phase == TouchPhase::Began && !pl::ui::touchOnInterface(scene(), t) &&
        pl::devices::hitsPlungerTouchArea(*this, t.position))
      b_touch = true;
    if (t.phase == TouchPhase::Ended) b_touch = false;
  }

  // Automatic variant: one press fires the fixed shot.
  if (Activate && Auto_Mode && (bindingPressed() || b_touch)) {
    Ball_AddForceExplosion();
    if (!b_Debug) askCamera("PlayIdle");
    F_Desactivate();
  }

  // Manual plunger: held, the rod is pulled and the energy follows its depth;
  // let go, it snaps back and the launch fires when it is at rest again.
  if (Activate && !Auto_Mode) {
    float z = rodZ();
    if (bindingHeld() || b_touch) {
      if (z >= Spring_Min_Position) setRodZ(z = pl::moveTowards(z, Spring_Min_Position, 1.0f * dt));
      startPullSound();
      springIsPulled = true;
      tmp_Spring_Force = 0.5f * _Spring_Force * z * z;
    } else {
      if (z < Spring_Max_Position) setRodZ(z = pl::moveTowards(z, Spring_Max_Position, 15.0f * dt));
      if (z == 0.0f && springIsPulled) {
        if (Play_Once) {
          if (sound_) sound_->stop();
          Play_Once = false;
        }
        springIsPulled = false;
        Ball_AddForceExplosion();
      }
    }
    if (Ball_ExitThePlunger && rodZ() == 0.0f) F_Desactivate();
  }

  // An inactive rod springs back without launching.
  if (!Activate && !Auto_Mode) {
    float z = rodZ();
    if (z < Spring_Max_Position) setRodZ(z = pl::moveTowards(z, Spring_Max_Position, 15.0f * dt));
    if (z == 0.0f) Play_Once = false;
  }

  // Activation delay, counted only while a ball rests on the plunger.
  if (b_Timer) {
    tmp_Timer = pl::moveTowards(tmp_Timer, Timer, dt);
    if (tmp_Timer == Timer) {
      b_Timer = false;
      tmp_Timer = 0;
      Activate = true;
    }
  }

  // Tilt: a resting ball is kicked out at once.
  if (b_Tilt && rb_Ball) {
    rb_Ball->addVelocityChange(transform().forward() * _Spring_Force);
    if (!b_Debug) askCamera("PlayIdle");
    if (sound_ && !sound_->isPlaying() && Sfx_Kick) sound_->playOneShot(Sfx_Kick);
    rb_Ball.reset();
  }
}
