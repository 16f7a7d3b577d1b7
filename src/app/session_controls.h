#pragma once
// The program's own controls in a window, beside the table's bindings:
// Escape (a controller's Back) pauses a running game the way the pause key
// does, and otherwise asks on screen whether to quit; Start inserts a coin
// when no game runs and pauses or resumes a game.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace pinlight {

/// Reads each frame's input once the frame's events are in (after the physics steps).
class SessionControls final : public pl::engine::EngineService {
 public:
  /// The text the quit prompt shows.
  static constexpr const char* kPromptText =
      "Quit Pinlight?\n<size=22>Escape or Enter quits, any other key plays on\n"
      "(controller: Back or A quits)</size>";

  explicit SessionControls(pl::engine::Engine& engine);
  void inputComplete(pl::engine::Engine& engine) override;
  /// True while the quit prompt is on screen.
  bool asking() const { return asking_; }
  /// While a recorded game is played again, the answer that quit the
  /// program then only hides the prompt: the game goes on to be resumed or watched.
  void setReplaying(bool on) { replaying_ = on; }
  /// Hides the quit prompt if it is on screen.
  void dismiss() { stopAsking(); }

 private:
  void ask(pl::engine::Scene& scene);
  void stopAsking();

  pl::engine::Ref<pl::engine::Object> prompt_;  // the prompt's canvas in the running scene
  const pl::engine::Scene* promptScene_ = nullptr;
  bool asking_ = false;
  bool replaying_ = false;
};

}  // namespace pinlight
