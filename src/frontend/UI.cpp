#include "frontend/UI.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace {
// The fade's end test: alpha × 10000 to the nearest integer, halves to even.
double alphaCount(float alpha) { return std::nearbyint(static_cast<double>(alpha) * 10000.0); }
}  // namespace

void UI::onStart() { canvasGroup = getComponent<pl::ui::PanelGroup>(); }

pl::ui::PanelGroup* UI::group() {
  // A panel that starts hidden has not started yet when its first fade is asked for.
  if (!canvasGroup) canvasGroup = getComponent<pl::ui::PanelGroup>();
  if (!canvasGroup && !warnedNoGroup_) {
    warnedNoGroup_ = true;
    pl::log::warn("UI on '", object().path(), "': no PanelGroup on the object; add one so the panel can fade");
  }
  return canvasGroup.get();
}

float UI::step() const { return speed > 0 ? time().deltaTime / speed : 1.0f; }

pl::engine::Routine UI::fadeIn() {
  t = 0;
  while (group() && alphaCount(canvasGroup->getAlpha()) < 10000) {
    t += step();
    const float a = canvasGroup->getAlpha();
    canvasGroup->setAlpha(pl::lerp(a, 1.0f, t));
    co_await pl::engine::nextFrame();
  }
  if (!group()) co_return;
  canvasGroup->setAlpha(1);
  canvasGroup->setBlocksInput(true);
}

pl::engine::Routine UI::fadeOut() {
  t = 0;
  if (!group()) co_return;
  canvasGroup->setInteractable(false);
  canvasGroup->setBlocksInput(false);
  while (canvasGroup && alphaCount(canvasGroup->getAlpha()) > 0) {
    t += step();
    const float a = canvasGroup->getAlpha();
    canvasGroup->setAlpha(a + (0.0f - a) * 2 * t);  // unclamped: the group clamps at 0
    co_await pl::engine::nextFrame();
  }
  if (!canvasGroup) co_return;
  canvasGroup->setAlpha(0);
  canvasGroup->object().setActive(false);
}

void UI::F_Fade_In() {
  object().setActive(true);
  if (!object().activeInHierarchy()) return;  // a hidden parent: nothing can run
  // One fade per panel: a running fade either way gives way to this one.
  stopRoutine(co);
  stopRoutine(co1);
  co1 = startRoutine(fadeIn());
}

void UI::F_Fade_Out() {
  stopRoutine(co1);
  stopRoutine(co);
  if (!object().activeInHierarchy()) {
    // Hidden already: end as the fade would, at alpha 0.
    if (group()) canvasGroup->setAlpha(0);
    return;
  }
  co = startRoutine(fadeOut());
}

void UI::Activate_Obj() { object().setActive(true); }

void UI::Deactivate_Obj() { object().setActive(false); }

void UI::F_Activate() {
  if (group()) {
    canvasGroup->setAlpha(1);
    canvasGroup->setBlocksInput(true);
  }
  object().setActive(true);
}

void UI::F_Deactivate() {
  if (group()) {
    canvasGroup->setAlpha(0);
    canvasGroup->setBlocksInput(false);
  }
  object().setActive(false);
}

void UI::F_EnableInteractable() {
  if (group()) canvasGroup->setInteractable(true);
}

void UI::F_DisableInteractable() {
  if (group()) canvasGroup->setInteractable(false);
}

bool UI::F_Interactable() { return group() && canvasGroup->interactable; }

PL_REGISTER_COMPONENT(UI) {
  PL_FIELD(FadeIn);
  PL_FIELD(FadeOut);
  PL_FIELD(speed);
  PL_MESSAGE(F_Fade_In);
  PL_MESSAGE(F_Fade_Out);
  PL_MESSAGE(Activate_Obj);
  PL_MESSAGE(Deactivate_Obj);
  PL_MESSAGE(F_Activate);
  PL_MESSAGE(F_Deactivate);
  PL_MESSAGE(F_EnableInteractable);
  PL_MESSAGE(F_DisableInteractable);
  PL_MESSAGE(F_Interactable);
}
