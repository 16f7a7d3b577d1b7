/*
 * Plays a controller's state machine on an object: advance() moves the current state's clock,
 * takes the transitions that fall due, sends clip events and writes the sampled pose to the bound
 * objects. bindController() must run first, since it builds the parameter values and per-state
 * clips in the same order as the controller's lists, and the other methods index both with the
 * same numbers. Setters change only the stored values; transitions react at the next advance().
 * Every state change goes through enterState(), whose counter tells fireEvents() that a message
 * handler has switched state.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/anim/property_binding.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace pl::anim {

PL_REGISTER_COMPONENT(Animator) {
  PL_FIELD(controller);
  PL_FIELD(speed);
  PL_MESSAGE(play);
  PL_MESSAGE(setSpeed);
}

namespace {
// Transitions taken within one frame before the rest of the frame waits:
// a cycle of transitions that take no time would otherwise never end.
constexpr int kMaxTransitionsPerFrame = 8;
// Passes of a looping clip whose events one frame may fire (a tiny clip at a
// huge speed must not stall the frame).
constexpr double kMaxPassesPerFrame = 1000;
}  // namespace

void Animator::onCreate() { bindController(); }

// Rebinding puts every parameter back to its default and starts again in the default state. The
// animator is registered here as well because onEnable() passes over one that has no controller; a
// repeated registration is ignored by the animation system.
void Animator::setController(engine::Asset<Controller> c) {
  controller = std::move(c);
  bindController();
  if (controller && isActiveAndEnabled()) scene().system<AnimationSystem>().add(*this);
}

void Animator::bindController() {
  values_.clear();
  states_.clear();
  state_ = -1;
  if (!controller) return;
  for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
  states_.assign(controller->states.size(), {});
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const StateDef& def = controller->states[i];
    // A state without a usable clip keeps its slot with a null clip and no tracks, so state
    // numbers still match the controller and its transitions still work.
    if (def.clip.empty()) continue;
    std::string error;
    states_[i].clip = engine().assets().load<Clip>(def.clip, error);
    if (!states_[i].clip) {
      log::error("Animator on '", object().path(), "': controller '", controller->path, "' state '", def.name,
                 "': ", error, " (the state plays nothing until the clip file is fixed)");
      continue;
    }
    for (const Track& t : states_[i].clip->tracks) {
      engine::Object* target = t.path.empty() ? &object() : object().find(t.path);
      if (!target) {
        log::warn("Animator on '", object().path(), "': clip '", states_[i].clip->path, "' animates '", t.path,
                  "', which is not a child of the object; that track is skipped (fix the path or the hierarchy)");
        continue;
      }
      // The binding points into the clip's own track list, so it is valid only while this state
      // holds the clip and that list is not changed.
      states_[i].tracks.push_back({&t, target});
    }
  }
  enterState(controller->defaultState);
}

// The animation system drops animators that stop being active and enabled.
void Animator::onEnable() {
  if (controller) scene().system<AnimationSystem>().add(*this);
}

void Animator::setSpeed(float s) { speed = s; }

void Animator::setBool(std::string_view name, bool value) {
  int i = controller ? controller->findParameter(name) : -1;
  if (i < 0 || controller->parameters[static_cast<std::size_t>(i)].type != ParameterType::Bool) {
    log::warn("Animator on '", object().path(), "': no bool parameter '", name, "' in controller '",
              controller ? controller->path : std::string("(none)"), "'");
    return;
  }
  // Bools share the integer array as 0 and 1, which lets conditionsHold() compare both kinds
  // alike.
  values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  int i = controller ? controller->findParameter(name) : -1;
  return i >= 0 && controller->parameters[static_cast<std::size_t>(i)].type == ParameterType::Bool &&
         values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::setInteger(std::string_view name, int value) {
  int i = controller ? controller->findParameter(name) : -1;
  if (i < 0 || controller->parameters[static_cast<std::size_t>(i)].type != ParameterType::Int) {
    log::warn("Animator on '", object().path(), "': no int parameter '", name, "' in controller '",
              controller ? controller->path : std::string("(none)"), "'");
    return;
  }
  values_[static_cast<std::size_t>(i)] = value;
}

int Animator::getInteger(std::string_view name) const {
  int i = controller ? controller->findParameter(name) : -1;
  if (i < 0 || controller->parameters[static_cast<std::size_t>(i)].type != ParameterType::Int) return 0;
  return values_[static_cast<std::size_t>(i)];
}

std::string Animator::currentStateName() const {
  if (!controller || state_ < 0) return {};
  return controller->layer + "." + controller->states[static_cast<std::size_t>(state_)].name;
}

// Compared piecewise: the game asks every frame, and this allocates nothing.
bool Animator::isInState(std::string_view fullName) const {
  if (!controller || state_ < 0) return false;
  const std::string& layer = controller->layer;
  const std::string& name = controller->states[static_cast<std::size_t>(state_)].name;
  // The length test comes first and keeps the index of the dot in range. For layer "Base" and
  // state "Idle" the name must have 4 + 1 + 4 = 9 characters, with the dot at index 4.
  return fullName.size() == layer.size() + 1 + name.size() && fullName.starts_with(layer) &&
         fullName[layer.size()] == '.' && fullName.ends_with(name);
}

void Animator::play(const std::string& state) {
  if (!controller) return;
  std::string_view name = state;
  const std::string prefix = controller->layer + ".";
  // Both "Idle" and "Base.Idle" are accepted when the layer is "Base". Playing the state that is
  // already current restarts it from time 0.
  if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
  int i = controller->findState(name);
  if (i < 0) {
    log::warn("Animator on '", object().path(), "': play('", state, "'): controller '", controller->path,
              "' has no such state");
    return;
  }
  enterState(i);
}

const Clip* Animator::currentClip() const {
  if (state_ < 0 || static_cast<std::size_t>(state_) >= states_.size()) return nullptr;
  return states_[static_cast<std::size_t>(state_)].clip.get();
}

// A fresh state lets an event at time 0 fire on the first step. The entry counter rises even when
// the same state is entered again, which a comparison of state numbers would miss.
void Animator::enterState(int index) {
  state_ = index;
  stateTime_ = 0;
  freshState_ = true;
  poseDirty_ = true;
  ++entries_;
}

// All conditions must hold, so a transition without conditions passes at once.
bool Animator::conditionsHold(const TransitionDef& t) const {
  for (const Condition& c : t.conditions) {
    const int v = values_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.op) {
      case ConditionOp::Equals: ok = v == c.value; break;
      case ConditionOp::NotEquals: ok = v != c.value; break;
      case ConditionOp::Greater: ok = v > c.value; break;
      case ConditionOp::Less: ok = v < c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Sends the events in the span after `from` up to and including `to`, so an event on the border of
// two steps fires once; includeFrom adds the start itself for a fresh state. Returns false as soon
// as a handler has changed state or stopped the animator, and the caller must then give up its
// step.
bool Animator::fireEvents(const Clip& clip, double from, double to, bool includeFrom) {
  if (clip.events.empty()) return true;
  const std::uint64_t entries = entries_;
  auto fire = [&](const ClipEvent& e) {
    object().send(e.message, e.arg());
    // The handler may have switched state, stopped or destroyed us.
    return entries_ == entries && isActiveAndEnabled();
  };
  auto inRange = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
  if (!clip.loop) {
    for (const ClipEvent& e : clip.events)
      if (inRange(e.time) && !fire(e)) return false;
    return true;
  }
  const double len = clip.length;
  // Looping time is not wrapped, so each pass shifts the event times by one length. With length 2,
  // an event at 0.5 and a step from 1.8 to 4.6, passes 0 to 2 give 0.5, 2.5 and 4.5, and the last
  // two fire.
  double firstPass = std::floor(from / len);
  const double lastPass = std::floor(to / len);
  // The cap drops the oldest passes and keeps the latest ones.
  if (lastPass - firstPass > kMaxPassesPerFrame) firstPass = lastPass - kMaxPassesPerFrame;
  for (double pass = firstPass; pass <= lastPass; ++pass)
    for (const ClipEvent& e : clip.events)
      if (inRange(pass * len + e.time) && !fire(e)) return false;
  return true;
}

void Animator::advance(float dt) {
  if (!controller || state_ < 0) return;
  double remaining = static_cast<double>(dt) * static_cast<double>(speed);
  // Speed 0 (or negative, or not a number) freezes time, transitions and events.
  if (!(remaining > 0)) {
    // A state entered by play() while time is frozen still shows its first pose.
    if (poseDirty_) applyPose();
    return;
  }
  for (int taken = 0; taken < kMaxTransitionsPerFrame; ++taken) {
    const StateDef& def = controller->states[static_cast<std::size_t>(state_)];
    const Clip* clip = currentClip();
    const double len = clip ? clip->length : 0.0;
    // A state speed of 0 or less stops the state's clock, but transitions already due can still
    // leave it.
    const double rate = def.speed > 0 ? static_cast<double>(def.speed) : 0.0;
    const double step = remaining * rate;

    // The earliest transition due within this step: conditions hold now and
    // its exit point (if any) lies before the step's end. An exit point
    // already passed counts as "now".
    const TransitionDef* due = nullptr;
    double dueAt = 0;
    for (const TransitionDef& t : controller->transitions) {
      if (t.from != state_ || !conditionsHold(t)) continue;
      // The exit time is a fraction of the clip length: 0.75 of a clip of length 2 lies at 1.5. On
      // a later loop that point has passed, so the transition is due as soon as its conditions
      // hold.
      double at = t.hasExitTime ? static_cast<double>(t.exitTime) * len : stateTime_;
      if (at < stateTime_) at = stateTime_;
      // The strict comparison lets the transition listed first win a tie.
      if (at <= stateTime_ + step && (!due || at < dueAt)) {
        due = &t;
        dueAt = at;
      }
    }

    const double from = stateTime_;
    // With 0.1 remaining, a rate of 2 and an exit 0.05 ahead, the step stops at the exit; it used
    // 0.05 / 2 = 0.025, and 0.075 is left for the next state.
    const double to = due ? dueAt : stateTime_ + step;
    const bool includeFrom = freshState_;
    freshState_ = false;
    stateTime_ = to;
    poseDirty_ = true;
    // If a handler switched state, the new state's pose is shown now and the rest of this frame's
    // time is dropped; a stopped animator writes no pose.
    if (clip && !fireEvents(*clip, from, to, includeFrom)) {
      if (isActiveAndEnabled() && poseDirty_) applyPose();
      return;
    }
    if (!due) break;
    // The time left after the exit point plays in the next state.
    if (rate > 0) remaining = std::max(0.0, remaining - (to - from) / rate);
    // The state's pose at the moment it is left, so that what the next
    // state does not animate rests where this one ended.
    applyPose();
    enterState(due->to);
  }
  // Covers the normal end of a step and also a frame that used up its transitions, where the state
  // just entered shows its pose at time 0.
  if (poseDirty_) applyPose();
}

void Animator::applyPose() {
  poseDirty_ = false;
  const Clip* clip = currentClip();
  if (!clip) return;
  double t = stateTime_;
  // At state time 4.6 a looping clip of length 2 is sampled at about 0.6, while one that does not
  // loop holds its end at 2.
  if (clip->loop) t = std::fmod(t, static_cast<double>(clip->length));
  else t = std::min(t, static_cast<double>(clip->length));
  const float local = static_cast<float>(t);
  float v[4];
  for (const BoundTrack& b : states_[static_cast<std::size_t>(state_)].tracks) {
    engine::Object* o = b.target.get();
    // A target may have been destroyed since binding; its track is skipped and the others go on.
    if (!o) continue;
    b.track->sample(local, v);
    switch (b.track->target) {
      case TrackTarget::Position: o->transform().setLocalPosition({v[0], v[1], v[2]}); break;
      case TrackTarget::Rotation: o->transform().setLocalRotation(Quat::euler(v[0], v[1], v[2])); break;
      case TrackTarget::Scale: o->transform().setLocalScale({v[0], v[1], v[2]}); break;
      case TrackTarget::Active: o->setActive(v[0] >= 0.5f); break;
      case TrackTarget::Property: b.track->binding->apply(*o, v); break;
    }
  }
}

}  // namespace pl::anim
