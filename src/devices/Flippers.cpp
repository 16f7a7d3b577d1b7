/*
 * Drives a hinge motor from a key or controller axis and from touches. Activate gates both loops,
 * and b_touch carries the on-screen button as well as touches on the table. onStep switches the
 * motor in the physics step; onFrame reads touches, plays the sound, varies the spring and sets
 * the motor again. WaitToInit fetches the key binding a frame after start, unless F_InputGetButton
 * has already changed the flipper to an axis.
 */
#include "devices/Flippers.h"

#include "devices/touch_ray.h"
#include "game/Manager_Input_Setting.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

PL_REGISTER_COMPONENT(Flippers) {
  PL_FIELD(_GetButton);
  PL_FIELD(name_F);
  PL_FIELD(b_Flipper_Left);
  PL_FIELD(b_Flipper_Right);
  PL_FIELD(Sfx_Flipper);
  PL_FIELD(b_Debug);
  PL_MESSAGE(F_Activate);
  PL_MESSAGE(F_Desactivate);
  PL_MESSAGE(F_Pause_Start);
  PL_MESSAGE(F_Pause_Stop);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(ActivateFlipper);
  PL_MESSAGE(DeactivateFlipper);
  PL_MESSAGE(PreventBugWhenOrientationChange);
}

using pl::input::TouchPhase;

void Flippers::F_Activate() {
  if (!b_Debug) Activate = true;
}

void Flippers::F_Desactivate() {
  if (!b_Debug) Activate = false;
}

// b_Pause is set even with b_Debug on. It lets onFrame tell a pause from a plain deactivation,
// which both clear Activate.
void Flippers::F_Pause_Start() {
  b_Pause = true;
  if (!b_Debug) Activate = false;
}

void Flippers::F_Pause_Stop() {
  b_Pause = false;
  if (!b_Debug) Activate = true;
}

// With both sides set the right binding wins, as it is assigned last. Without a
// Manager_Input_Setting, name_F keeps its present value but is now read as an axis name.
void Flippers::F_InputGetButton() {
  _GetButton = true;
  if (!gameManager_Input) return;
  if (b_Flipper_Left) name_F = gameManager_Input->Flipper_Left;
  if (b_Flipper_Right) name_F = gameManager_Input->Flipper_Right;
}

// Only raises a flag; the motor follows in the next onStep or onFrame, provided Activate is true.
void Flippers::ActivateFlipper() {
  playFlipSound();
  b_touch = true;
}

void Flippers::DeactivateFlipper() { b_touch = false; }

// Drops a touch hold without waiting for its release, so the bat falls back unless the key or axis
// is still held.
void Flippers::PreventBugWhenOrientationChange() { b_touch = false; }

void Flippers::onCreate() {
  // The flipper layer never meets these layers (ramps, guides and other
  // table parts that the bats would otherwise scrape).
  auto& physics = pl::physics::physicsOf(*this);
  for (int layer : {8, 10, 11, 12, 13, 0}) physics.ignoreLayerCollision(9, layer);
  source = getComponent<pl::audio::AudioSource>();
  if (pl::engine::Object* gm = scene().find("Manager_Game")) {
    obj_Game_Manager = gm;
    gameManager_Input = gm->getComponent<Manager_Input_Setting>();
  }
}

void Flippers::onStart() {
  hinge = getComponent<pl::physics::HingeJoint>();
  if (!hinge) {
    pl::log::warn("Flippers on '" + object().path() +
                  "': no HingeJoint on the object; add one (motor, spring, limits) or the bat never moves");
  }
  startRoutine(WaitToInit());
}

pl::engine::Routine Flippers::WaitToInit() {
  // One frame's wait lets the bindings switch this flipper to button mode
  // first; the key binding is taken only if it is still in key mode.
  co_await pl::engine::endOfFrame();
  if (b_Flipper_Left && gameManager_Input && !_GetButton) name_F = gameManager_Input->Flipper_Left;
  if (b_Flipper_Right && gameManager_Input && !_GetButton) name_F = gameManager_Input->Flipper_Right;
}

void Flippers::playFlipSound() {
  if (!Sfx_Flipper || !source) return;
  source->setVolume(1);
  source->playOneShot(Sfx_Flipper);
}

pl::input::Key Flippers::bindingKey() {
  // Resolved once per binding, not looked up by name every step.
  if (name_F != keyName_) {
    // Stored before the result is tested, so an unknown name is remembered as None and warned
    // about once per binding, not on every step.
    keyName_ = name_F;
    key_ = pl::input::keyFromName(name_F);
    if (key_ == pl::input::Key::None && !name_F.empty())
      pl::log::warn("Flippers on '", object().path(), "': \"", name_F,
                    "\" is not a key name; the bat answers touches only");
  }
  return key_;
}

bool Flippers::bindingPressed(const pl::input::Input& in) {
  // An empty binding (no bindings object and none set in the scene) reads as
  // never pressed instead of being looked up as a key.
  if (name_F.empty()) return false;
  // The sign counts: 0.5 is pressed, while 0.4 exactly and -1 are not.
  if (_GetButton) return in.axisRaw(name_F) > 0.4f;
  return in.keyHeld(bindingKey());
}

void Flippers::onStep(float) {
  pl::physics::HingeJoint* h = hinge.get();
  if (!h || !Activate) return;
  const bool pressed = bindingPressed(pl::input::inputOf(engine())) || b_touch;
  // Written only on a change, so holding the flipper does not set the motor switch again on each
  // step.
  if (pressed != h->getUseMotor()) h->setUseMotor(pressed);
}

void Flippers::onFrame(float) {
  pl::physics::HingeJoint* h = hinge.get();
  if (!Activate) {
    // A pause returns before the motor is touched, so a bat held up when the pause began keeps its
    // motor on. A plain deactivation goes on to switch it off.
    if (b_Pause) return;
    if (h) {
      h->setMotor(h->getMotor());
      h->setUseMotor(false);
    }
    return;
  }

  if (h) {
    pl::physics::JointSpring s = h->getSpring();
    // A new strength close to 2 is drawn on each active frame, so the return of the bat varies
    // slightly.
    s.spring = random().range(1.99f, 2.01f);
    h->setSpring(s);
  }
  const pl::physics::JointMotor motor = h ? h->getMotor() : pl::physics::JointMotor{};

  const pl::input::Input& in = pl::input::inputOf(engine());
  const float w = static_cast<float>(in.screenWidth());
  const float hgt = static_cast<float>(in.screenHeight());
  for (const pl::input::Touch& t : in.touches()) {
    if (pl::ui::touchOnInterface(scene(), t)) continue;  // a press on a control, not the table
    const bool began = t.phase == TouchPhase::Began;
    if (began) {
      // A touch that begins on the plunger area sets b_PullPlunger, and later phases are skipped
      // until a touch begins elsewhere on the table. Dragging the plunger through a flipper zone
      // therefore does not flip the bat.
      if (pl::devices::hitsPlungerTouchArea(*this, t.position)) {
        b_PullPlunger = true;
        continue;
      }
      b_PullPlunger = false;
    } else if (b_PullPlunger) {
      continue;
    }
    // On a screen 1000 wide and 2000 high, the left flipper answers x below 500 and the right one
    // x above 500, both only with y below 1200; x at exactly 500 belongs to neither.
    const bool lower = t.position.y < 0.6f * hgt;
    bool inZone = false;
    if (b_Flipper_Right && t.position.x > 0.5f * w && lower) inZone = true;
    else if (!b_PullPlunger && b_Flipper_Left && t.position.x < 0.5f * w && lower) inZone = true;
    if (!inZone) continue;
    // Only the start of a touch raises the bat, so a finger that slides into the zone later does
    // nothing; between start and end b_touch simply keeps its value.
    if (began) {
      playFlipSound();
      b_touch = true;
    } else if (t.phase == TouchPhase::Ended) {
      b_touch = false;
    }
  }

  const bool named = !name_F.empty();
  // keyDown is true only in the frame of the press, which gives one sound per press;
  // bindingPressed stays true for as long as the key is held.
  if (!_GetButton && named && in.keyDown(bindingKey())) playFlipSound();

  if (!_GetButton) {
    if (bindingPressed(in) || b_touch) {
      if (h) {
        h->setMotor(motor);
        h->setUseMotor(true);
      }
    } else if (h) {
      h->setMotor(h->getMotor());
      h->setUseMotor(false);
    }
    return;
  }

  if (bindingPressed(in) || b_touch) {
    if (h) {
      h->setMotor(h->getMotor());
      h->setUseMotor(true);
    }
    // An axis gives a level and no press event, so Down remembers that this press has sounded. It
    // is cleared once neither the axis nor a touch holds the flipper.
    if (!Down && Sfx_Flipper) {
      playFlipSound();
      Down = true;
    }
  } else {
    if (h) {
      h->setMotor(h->getMotor());
      h->setUseMotor(false);
    }
    Down = false;
  }
}
