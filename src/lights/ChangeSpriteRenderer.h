#pragma once
// One lamp of the table (an insert, a bulb beside a target, an arrow): lit
// or dark. It shows its state through the emission colour ("_EmissionColor")
// of its own MeshRenderer's material instance, so switching one lamp never
// changes another that was made from the same template, and it may switch a
// light source that lights the playfield around it. Missions, lamp group
// players, the game manager and devices decide when it is lit.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"

class LedSwitchOff;

class ChangeSpriteRenderer final : public pl::engine::Component {
 public:
  bool On = false;                                   ///< scene: lit at start; the logical state after that
  bool b_Blinking = false;                           ///< scene: takes part in the blink clock
  pl::engine::Ref<pl::render::MeshRenderer> rend;    ///< the object's own renderer (looked up at first enable)
  pl::Color Emission_Off_{0, 0, 0, 1};               ///< scene: emission of the dark lamp
  pl::Color Emission_On{1, 1, 1, 1};                 ///< scene: emission of the lit lamp (above 1 glows)
  pl::engine::Ref<pl::engine::Object> obj_Light;     ///< scene, optional: its Light is on exactly while the lamp shows lit
  pl::engine::Ref<pl::render::Light> lightComp;      ///< the Light of obj_Light (looked up at first enable)
  bool b_Led_Mission = false;                        ///< true after Led_Mission_Complete("On")
  int b_Led_Part_InProgress = 0;                     ///< 1 while the lamp marks a mission part in progress
  pl::engine::Ref<LedSwitchOff> ledSwitchOff;        ///< the timed-flash companion on the same object, if any

  /// Lit: On = true, light on, emission Emission_On.
  void F_ChangeSprite_On();
  /// Dark: On = false, light off, emission Emission_Off_.
  void F_ChangeSprite_Off();
  /// Blink phase "lit": only a lit lamp with b_Blinking shows lit; On is unchanged.
  void F_ChangeSprite_On_Blink();
  /// Blink phase "dark": only a lit lamp with b_Blinking shows dark; On is unchanged.
  void F_ChangeSprite_Off_Blink();
  /// The logical state.
  bool F_On_or_Off();
  /// b_Blinking = true / false; what is shown does not change.
  void F_On_Blink_Switch();
  void F_Off_Blink_Switch();
  /// Lit, and dark again after the LedSwitchOff companion's Timer (no companion: stays lit).
  /// The argument is not used: the companion's Timer decides the on-time.
  void Led_On_With_Timer(float value);
  /// "On" (exactly) lights the lamp and marks it mission-complete; any other text darkens and unmarks it.
  void Led_Mission_Complete(std::string switch_);
  /// b_Led_Mission.
  bool Led_Mission_State();
  /// Sets / returns b_Led_Part_InProgress.
  void led_Part_InProgress_State(int value);
  int F_led_Part_InProgress_State();

  /// What the lamp shows now (true = lit look), for tests and tools.
  bool showsLit() const { return shownLit_; }

  void onCreate() override;
  void onStart() override;

 private:
  void show(bool lit);
  bool shownLit_ = false;
};
