#pragma once
// The Animator component: runs a controller's state machine on its object,
// plays the current state's clip onto the object and its children, and
// sends the clip's events. It advances in the animation phase of the frame,
// after every component's per-frame work (docs/anim.md).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/engine/object.h"

namespace pl::anim {

class Animator final : public engine::Component {
 public:
  // Scene fields.
  /// Controller file under assets/ (e.g. "anim/bumper_toy.controller.json").
  engine::Asset<Controller> controller;
  /// Playback speed of the whole controller; 0 freezes it.
  float speed = 1;

  /// Replaces the controller (for animators made from code): parameters take
  /// their defaults and the default state starts.
  void setController(engine::Asset<Controller> c);
  /// Playback speed (1 = normal).
  float getSpeed() const { return speed; }
  /// Sets the playback speed; 0 freezes time, state and events.
  void setSpeed(float s);
  /// Sets a bool parameter (unknown names and wrong kinds are logged).
  void setBool(std::string_view name, bool value);
  /// A bool parameter's value (false when unknown).
  bool getBool(std::string_view name) const;
  /// Sets an int parameter.
  void setInteger(std::string_view name, int value);
  /// An int parameter's value (0 when unknown).
  int getInteger(std::string_view name) const;
  /// "Base.<state>", or "" without a controller.
  std::string currentStateName() const;
  /// True when the current state's full name is `fullName` ("Base.Move").
  bool isInState(std::string_view fullName) const;
  /// Jumps to a state by name ("Move" or "Base.Move") and plays it from the start.
  void play(const std::string& state);
  /// Seconds of playback into the current state (not wrapped).
  float stateTime() const { return static_cast<float>(stateTime_); }
  /// The current state's clip, null when it has none.
  const Clip* currentClip() const;

  /// Called by the animation system once per frame with the scaled frame time.
  void advance(float dt);

  void onCreate() override;
  void onEnable() override;

 private:
  struct BoundTrack {
    const Track* track = nullptr;
    engine::Ref<engine::Object> target;
  };
  struct StateRuntime {
    engine::Asset<Clip> clip;
    std::vector<BoundTrack> tracks;
  };
  void bindController();
  void enterState(int index);
  bool conditionsHold(const TransitionDef& t) const;
  // Sends the events in (from, to] ([from, to] when includeFrom); false when
  // a handler switched state or stopped this animator.
  bool fireEvents(const Clip& clip, double from, double to, bool includeFrom);
  void applyPose();

  std::vector<int> values_;
  std::vector<StateRuntime> states_;
  int state_ = -1;
  double stateTime_ = 0;         // seconds into the state, not wrapped
  std::uint64_t entries_ = 0;    // counts state entries (events detect a switch)
  bool freshState_ = false;  // the state's time 0 has not been played yet
  bool poseDirty_ = false;
};

}  // namespace pl::anim
