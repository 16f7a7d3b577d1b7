/*
 * Keeps the lamp's logical state, On, apart from what it displays, shownLit_. F_ChangeSprite_On
 * and F_ChangeSprite_Off set both, while the blink calls change only the display; each change of
 * display goes through show, which writes the light and the material. The mission and progress
 * flags are stored for callers to read back and do not affect the display by themselves.
 */
#include "lights/ChangeSpriteRenderer.h"

#include "lights/LedSwitchOff.h"

PL_REGISTER_COMPONENT(ChangeSpriteRenderer) {
  PL_FIELD(On);
  PL_FIELD(b_Blinking);
  PL_FIELD(Emission_Off_);
  PL_FIELD(Emission_On);
  PL_FIELD(obj_Light);
  PL_FIELD(b_Led_Mission);
  PL_FIELD(b_Led_Part_InProgress);
  PL_MESSAGE(F_ChangeSprite_On);
  PL_MESSAGE(F_ChangeSprite_Off);
  PL_MESSAGE(F_ChangeSprite_On_Blink);
  PL_MESSAGE(F_ChangeSprite_Off_Blink);
  PL_MESSAGE(F_On_or_Off);
  PL_MESSAGE(F_On_Blink_Switch);
  PL_MESSAGE(F_Off_Blink_Switch);
  PL_MESSAGE(Led_On_With_Timer);
  PL_MESSAGE(Led_Mission_Complete);
  PL_MESSAGE(Led_Mission_State);
  PL_MESSAGE(led_Part_InProgress_State);
  PL_MESSAGE(F_led_Part_InProgress_State);
}

void ChangeSpriteRenderer::onCreate() {
  // Tagged now, so the blink clock finds the lamp when it starts (after every creation).
  if (b_Blinking) object().setTag("Blink");
}

void ChangeSpriteRenderer::onStart() {
  ledSwitchOff = getComponent<LedSwitchOff>();
  rend = getComponent<pl::render::MeshRenderer>();
  if (obj_Light) lightComp = obj_Light->getComponent<pl::render::Light>();
  // If a partner switched the lamp before this start, On already holds that state, so this repeats
  // it instead of undoing it.
  show(On);
}

void ChangeSpriteRenderer::show(bool lit) {
  // A lamp switched before its own first enable (by a partner's set-up)
  // still finds its renderer and light.
  if (!rend) rend = getComponent<pl::render::MeshRenderer>();
  if (obj_Light && !lightComp) lightComp = obj_Light->getComponent<pl::render::Light>();
  // Recorded before the light and renderer are tested, so showsLit follows the request even when
  // the lamp has neither.
  shownLit_ = lit;
  if (obj_Light && lightComp) lightComp->setEnabled(lit);
  if (rend) rend->material().setColor("_EmissionColor", lit ? Emission_On : Emission_Off_);
}

void ChangeSpriteRenderer::F_ChangeSprite_On() {
  On = true;
  show(true);
}

void ChangeSpriteRenderer::F_ChangeSprite_Off() {
  On = false;
  show(false);
}

void ChangeSpriteRenderer::F_ChangeSprite_On_Blink() {
  if (On && b_Blinking) show(true);
}

void ChangeSpriteRenderer::F_ChangeSprite_Off_Blink() {
  if (On && b_Blinking) show(false);
}

bool ChangeSpriteRenderer::F_On_or_Off() { return On; }

void ChangeSpriteRenderer::F_On_Blink_Switch() { b_Blinking = true; }

// Cleared during a dark half, this leaves a lit lamp looking dark, because the blink calls then
// skip it; F_ChangeSprite_On shows it lit again.
void ChangeSpriteRenderer::F_Off_Blink_Switch() { b_Blinking = false; }

void ChangeSpriteRenderer::Led_On_With_Timer(float) {
  // Repeats the lookup of onStart for a call that arrives before it.
  if (!ledSwitchOff) ledSwitchOff = getComponent<LedSwitchOff>();
  if (ledSwitchOff) ledSwitchOff->Timer_Led();
  F_ChangeSprite_On();
}

void ChangeSpriteRenderer::Led_Mission_Complete(std::string switch_) {
  if (switch_ == "On") {
    F_ChangeSprite_On();
    b_Led_Mission = true;
  } else {
    F_ChangeSprite_Off();
    b_Led_Mission = false;
  }
}

bool ChangeSpriteRenderer::Led_Mission_State() { return b_Led_Mission; }

void ChangeSpriteRenderer::led_Part_InProgress_State(int value) { b_Led_Part_InProgress = value; }

int ChangeSpriteRenderer::F_led_Part_InProgress_State() { return b_Led_Part_InProgress; }
