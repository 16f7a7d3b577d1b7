#include "platform/ui/fade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/ui/panel_group.h"

namespace pl::ui {

engine::Routine fadeRoutine(PanelGroup& group, float target, float seconds, bool realTime) {
  target = std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 1.0f;
  const float start = group.getAlpha();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    group.setAlpha(target);
    co_return;
  }
  // Speed fixed at the start: the whole change takes `seconds`.
  const float speed = std::fabs(target - start) / seconds;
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
  stopFade();
  fade_ = startRoutine(fadeRoutine(*this, target, seconds, realTime));
  return fade_;
}

void PanelGroup::stopFade() {
  if (fade_) stopRoutine(fade_);
  fade_ = {};
}

bool PanelGroup::fading() const { return fade_ && scene().routines().running(fade_); }

}  // namespace pl::ui
