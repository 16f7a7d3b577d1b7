#pragma once
// Scripted input: events at frame numbers, as text for tests and replays.
// A recorder captures a live session in the same format.
//
// One event per line, "#" starts a comment; "<frame>@<seconds>" gives the
// event's time within the frame (the physics step it reaches first):
//   <frame> key down|up <key name>            0 key down left shift
//   <frame> pad <slot> down|up <button>       3 pad 0 down a
//   <frame> pad <slot> axis <axis> <value>    3 pad 0 axis lefttrigger 0.8
//   <frame> pad <slot> removed
//   <frame> touch down|move|up <finger> <x> <y>   (pixels from the bottom-left)
//   <frame> touch cancel <finger>
//   <frame> mouse down|up left|right|middle <x> <y>
//   <frame> mouse move <x> <y>
//   <frame> screen <width> <height>
//   <frame> focus lost

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace pl::input {

class Input;

/// Events with the frame each happens in, in frame order.
class InputScript {
 public:
  struct Item {
    std::int64_t frame = 0;
    InputEvent event;
  };

  /// Parses script text; nothing with `error` naming `fileName`, the line and the fix on a fault.
  static std::optional<InputScript> parse(std::string_view text, const std::string& fileName, std::string& error);
  /// The text form; parse(toText()) gives the same events (floats round-trip exactly).
  std::string toText() const;
  /// Appends an event; frames must not decrease.
  void add(std::int64_t frame, const InputEvent& event) { items_.push_back({frame, event}); }
  const std::vector<Item>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

 private:
  std::vector<Item> items_;
};

/// Plays a script into an Input: call feed() after each beginFrame().
class ScriptPlayer {
 public:
  /// `script` is borrowed and must outlive the player.
  explicit ScriptPlayer(const InputScript& script) : script_(script) {}
  /// Applies the events of the input's current frame (events of frames already past are skipped).
  void feed(Input& input);
  /// True once every event was applied or skipped.
  bool finished() const { return next_ >= script_.items().size(); }

 private:
  const InputScript& script_;
  std::size_t next_ = 0;
};

/// Captures every event an Input applies (see Input::setRecorder). Recording
/// appends, so it allocates. A replay's recorder overrides record() to keep
/// more (the physics step each event reached).
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  /// Called by Input when it applies an event, with its current frame.
  virtual void record(std::int64_t frame, const InputEvent& event) { script_.add(frame, event); }
  /// What was recorded so far.
  const InputScript& script() const { return script_; }
  void clear() { script_.clear(); }

 private:
  InputScript script_;
};

}  // namespace pl::input
