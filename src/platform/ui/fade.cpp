/*
 * Moves a panel group's alpha over time with engine routines. PanelFade::Play starts run, which
 * sets the starting alpha, waits out the delay and hands over to PanelGroup::fadeTo. That call
 * replaces the group's earlier fade, and fade_ holds the handle of the latest one.
 */
#include "platform/ui/fade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/ui/panel_group.h"

namespace pl::ui {

engine::Routine fadeRoutine(PanelGroup& group, float target, float seconds, bool realTime) {
  // The loop below ends when alpha equals target, which NaN could never do, so a non-finite target
  // becomes 1.
  target = std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 1.0f;
  const float start = group.getAlpha();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    group.setAlpha(target);
    co_return;
  }
  // Speed fixed at the start: the whole change takes `seconds`.
  const float speed = std::fabs(target - start) / seconds;
  // Going from 0.2 to 1 in 2 seconds gives a speed of 0.4, so a frame of 0.1 seconds moves alpha
  // by 0.04.
  while (group.getAlpha() != target) {
    co_await engine::nextFrame();
    const engine::Time& t = group.time();
    group.setAlpha(moveTowards(group.getAlpha(), target, speed * (realTime ? t.unscaledDeltaTime : t.deltaTime)));
  }
}

engine::RoutineHandle fadeTo(PanelGroup& group, float target, float seconds, bool realTime) {
  return group.fadeTo(target, seconds, realTime);
}

engine::RoutineHandle PanelGroup::fadeTo(float target, float seconds, bool realTime) {
  // Stopped first, or two routines would write the same alpha.
  stopFade();
  // At once without a routine: an inactive group runs none, and would keep its old alpha.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    setAlpha(std::isfinite(target) ? target : 1.0f);
    return {};
  }
  fade_ = startRoutine(fadeRoutine(*this, target, seconds, realTime));
  return fade_;
}

void PanelGroup::stopFade() {
  if (fade_) stopRoutine(fade_);
  fade_ = {};
}

// fade_ keeps its handle after a fade ends by itself, so the scene's routines must be asked as
// well.
bool PanelGroup::fading() const { return fade_ && scene().routines().running(fade_); }

PL_REGISTER_COMPONENT(PanelFade) {
  PL_FIELD(from);
  PL_FIELD(to);
  PL_FIELD(seconds);
  PL_FIELD(delay);
  PL_FIELD(playOnEnable);
  PL_MESSAGE(Play);
}

void PanelFade::onEnable() {
  if (playOnEnable) Play();
}

void PanelFade::Play() {
  if (!getComponent<PanelGroup>()) {
    log::warn("ui: PanelFade on ", object().path(), " has no PanelGroup on its object; add one");
    return;
  }
  // Cancels a run still waiting out its delay, so that repeated calls do not each start a fade.
  stopAllRoutines();
  startRoutine(run());
}

engine::Routine PanelFade::run() {
  PanelGroup* group = getComponent<PanelGroup>();
  // Applied before the delay, so the wait begins at the starting alpha.
  if (from >= 0) group->setAlpha(from);
  if (delay > 0) co_await engine::waitRealSeconds(delay);
  // The group may have gone while this routine waited.
  if ((group = getComponent<PanelGroup>())) group->fadeTo(to, seconds);
}

}  // namespace pl::ui
