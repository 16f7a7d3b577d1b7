// Pause mode (another mission's phase 2 runs: lamps dark, hits ignored,
// remembered states kept) and the game pause toggle.

#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/math.h"
#include "platform/ui/image.h"

namespace {

// Suspends and restores a mission's lamps and devices, and toggles the game pause. Pause_Start
// only changes what is shown, so the remembered lamp and target states survive, and Pause_Stop
// rebuilds the display from them through the restore method of each group's element type. Both
// modes share the b_Pause flag.
void tintDebugImage(const pl::engine::Ref<pl::engine::Object>& o, pl::Color c) {
  if (!o) return;
  if (auto* image = o->getComponent<pl::ui::Image>()) image->setColor(c);
}

}  // namespace

void Mission_Start::Pause_Start() {
  if (!b_PauseMissionMode) return;
  b_Pause = true;
  tintDebugImage(obj_Gui_Debug, pl::Color{1, 0, 0, 1});
  // Covers both groups, because arr_led_State holds the lamps of group 1 followed by those of
  // group 2.
  for (int k = 0; k < static_cast<int>(arr_led_State.size()); ++k) showLamp(k, false, "obj_Led");
  showLamp(led_Mission_InProgress_, false);
  showLamp(led_Part1_InProgress_, false);
}

void Mission_Start::Pause_Stop() {
  if (!b_PauseMissionMode) return;
  tintDebugImage(obj_Gui_Debug, pl::Color{1, 1, 1, 1});
  b_Pause = false;
  // Each group may have another element type: targets also have to be raised or lowered, while the
  // other types restore lamps only.
  run(familyOf(group1Type()).pauseStop1);
  run(familyOf(group2Type()).pauseStop2);
  // The mission lamp once more, whatever the groups restored.
  restoreProgressLamp(led_Mission_InProgress_, Led_Mission_InProgress_State);
}

// Serves all group 1 types, since their lamps are remembered in the same way. Only state 1 lights
// a lamp.
void Mission_Start::Pause_Stop_Bumper_Gpr1() {
  for (int k = 0; k < lampsOfGroup1(); ++k) showLamp(k, lampState(k, "obj_Grp_1_Leds") == 1, "obj_Grp_1_Leds");
  restoreProgressLamp(led_Part1_InProgress_, Led_Part1_InProgress_State);
}
void Mission_Start::Pause_Stop_Rollover_Gpr1() { Pause_Stop_Bumper_Gpr1(); }
void Mission_Start::Pause_Stop_Spinner_Gpr1() { Pause_Stop_Bumper_Gpr1(); }
void Mission_Start::Pause_Stop_Hole_Gpr1() { Pause_Stop_Bumper_Gpr1(); }

// Group 2 lamps start behind those of group 1: with 3 lamps in group 1, lamp 1 of group 2 has
// index 4.
void Mission_Start::Pause_Stop_Bumper_Gpr2() {
  const int l1 = lampsOfGroup1();
  for (int k = 0; k < lampsOfGroup2(); ++k)
    showLamp(l1 + k, lampState(l1 + k, "obj_Grp_2_Leds") == 1, "obj_Grp_2_Leds");
  restoreProgressLamp(led_Mission_InProgress_, Led_Mission_InProgress_State);
}
void Mission_Start::Pause_Stop_Rollover_Gpr2() { Pause_Stop_Bumper_Gpr2(); }
void Mission_Start::Pause_Stop_Spinner_Gpr2() { Pause_Stop_Bumper_Gpr2(); }
void Mission_Start::Pause_Stop_Hole_Gpr2() { Pause_Stop_Bumper_Gpr2(); }

void Mission_Start::Pause_Game_Mission() {
  if (b_Pause) {
    b_Pause = false;
    // Resume the sound the pause stopped, once: the flag would otherwise
    // replay a long-finished sound at a later pause.
    if (a_Sound_is_Playing_When_Pause_Game_Start && sound_) sound_->unPause();
    a_Sound_is_Playing_When_Pause_Game_Start = false;
  } else {
    b_Pause = true;
    // The flag records that this very pause stopped a sound, so the resume branch leaves a source
    // alone that was silent before.
    if (sound_ && sound_->isPlaying()) {
      sound_->pause();
      a_Sound_is_Playing_When_Pause_Game_Start = true;
    } else {
      a_Sound_is_Playing_When_Pause_Game_Start = false;
    }
  }
}
