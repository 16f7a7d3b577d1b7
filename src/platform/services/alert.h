#pragma once
// The alert dialog: a title, a message and one or two buttons, drawn as a
// modal panel in the running scene (it works in fullscreen, with keys, a
// controller or touch). The pressed button's index (0 for the first) reaches
// the handler on a later frame. Headless runs can answer from a script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace pl::services {

/// Gets the index of the pressed button.
using AlertHandler = std::function<void(int buttonIndex)>;

class AlertDialog {
 public:
  explicit AlertDialog(engine::Engine& engine) : engine_(engine) {}
  /// Shows the dialog (replacing one that is open, whose handler then gets nothing);
  /// false when it cannot be shown (no running scene, or no button caption).
  bool show(std::string title, std::string message, std::vector<std::string> buttons, AlertHandler onComplete);
  /// True while a dialog is open.
  bool showing() const { return panel_.get() != nullptr; }
  /// Answers the open dialog as if button `index` was pressed (a script, a test).
  void press(int index);
  /// Answers for the dialogs to come, in order, one per dialog on the frame after it opens.
  void setScriptedAnswers(std::vector<int> answers) { script_.assign(answers.begin(), answers.end()); }

  /// What the open dialog shows (tests and screenshots).
  const std::string& title() const { return title_; }
  const std::vector<std::string>& buttons() const { return buttons_; }
  /// Dialogs shown since start.
  int shownCount() const { return shown_; }

  /// Once per frame: delivers the answer of an earlier frame and plays the script.
  void frame();
  /// The running scene is about to go: its dialog closes without an answer.
  void sceneUnloading();

 private:
  void close();
  engine::Engine& engine_;
  engine::Ref<engine::Object> panel_;
  engine::Ref<engine::Object> previousSelection_;
  AlertHandler handler_;
  std::string title_;
  std::vector<std::string> buttons_;
  std::deque<int> script_;
  bool scriptDue_ = false;
  // An answer waiting for the next frame.
  AlertHandler answerHandler_;
  int answer_ = -1;
  bool answerPending_ = false;
  std::uint64_t answerFrame_ = 0;
  std::uint64_t frames_ = 0;
  int shown_ = 0;
};

}  // namespace pl::services
