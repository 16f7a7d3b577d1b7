#pragma once
// The input state that components query, filled at the start of each frame
// from the event sources the app attaches (SDL, a replay, the autoplayer);
// each event reaches the input before the physics step that covers its time.

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace pl::input {

class InputService final : public engine::EngineService {
 public:
  /// Feeds the frame's events into the input after its beginFrame().
  using EventSource = std::function<void(Input&)>;
  InputService() = default;
  Input& input() { return input_; }
  /// Adds a source; sources run in the order they were added. Returns its number.
  std::size_t addSource(EventSource source) {
    sources_.push_back({std::move(source), true});
    return sources_.size() - 1;
  }
  /// Turns a source off or on again (a replay being caught up feeds the game
  /// alone, without the live window or the built-in player).
  void setSourceEnabled(std::size_t source, bool on) {
    if (source < sources_.size()) sources_[source].enabled = on;
  }
  /// Loads assets/input.json into the input map; logs and keeps the old map on a fault.
  bool loadInputMap(engine::Engine& engine, const std::string& path = "input.json");
  /// Starts the input's frame and takes the sources' events, to be applied
  /// by inputUntil at the physics step where each happened.
  void beginFrame(engine::Engine&) override;
  void inputUntil(engine::Engine&, double seconds) override;

 private:
  struct Source {
    EventSource feed;
    bool enabled;
  };
  Input input_;
  std::vector<Source> sources_;
};

/// The input of an engine; an engine without an input service gets one with
/// no sources (nothing is ever pressed) on first use.
Input& inputOf(engine::Engine& engine);
/// The input service of an engine, made on first use.
InputService& inputServiceOf(engine::Engine& engine);

}  // namespace pl::input
