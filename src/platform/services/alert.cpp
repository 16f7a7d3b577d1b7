/*
 * Builds a modal panel with one or two buttons and hands the pressed index to a callback from a
 * later frame() call. show() stores the handler, press() moves it into the pending-answer fields
 * and closes the panel, and frame() calls it. Scripted answers go through press() too, so they
 * take the same delayed path.
 */
#include "platform/services/alert.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/services/overlay.h"

namespace pl::services {

bool AlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons,
                       AlertHandler onComplete) {
  engine::Scene* scene = engine_.scene();
  // Both checks come before close(), so a refused call leaves an open dialog and its handler as
  // they were.
  if (!scene || buttons.empty()) return false;
  if (buttons.size() > 2) buttons.resize(2);
  close();
  engine::Object& root = makeOverlay(*scene, "AlertDialog", kOverlaySortingOrder + 20, true);
  framed(makeBox(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 400}}, Color{0.08f, 0.11f, 0.2f, 1}));
  makeBox(root, "Rule", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {740, 3}}, Color{1.0f, 0.78f, 0.3f, 1});
  makeLabel(root, "Title", title, 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 155}, {760, 56}});
  makeLabel(root, "Message", message, 26, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {760, 170}});
  engine::Object* first = nullptr;
  const float width = buttons.size() == 1 ? 320.0f : 340.0f;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Two buttons of width 340 centred at -190 and 190 span -360 to -20 and 20 to 360, leaving a
    // gap of 40 between them.
    const float x = buttons.size() == 1 ? 0.0f : (i == 0 ? -190.0f : 190.0f);
    const int index = static_cast<int>(i);
    ui::Button& b = makeButton(root, "Button_" + std::to_string(i), buttons[i],
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, -130}, {width, 70}}, [this, index] { press(index); });
    // The last button (the usual "Ok") has the keys first.
    first = &b.object();
  }
  panel_ = &root;
  previousSelection_ = beginModal(root, first);
  handler_ = std::move(onComplete);
  title_ = std::move(title);
  buttons_ = std::move(buttons);
  scriptDue_ = !script_.empty();
  ++shown_;
  return true;
}

void AlertDialog::press(int index) {
  if (!panel_) return;
  // Moved out before close(), which clears handler_.
  answerHandler_ = std::move(handler_);
  handler_ = nullptr;
  answer_ = index;
  answerPending_ = true;
  answerFrame_ = frames_;
  close();
}

void AlertDialog::close() {
  if (engine::Object* root = panel_.get()) {
    endModal(*root, previousSelection_);
    root->scene().destroy(*root);
  }
  panel_.reset();
  handler_ = nullptr;
  buttons_.clear();
  title_.clear();
}

void AlertDialog::frame() {
  ++frames_;
  // A press stamped 5 is delivered once frames_ reaches 6, so the handler does not run inside
  // press().
  if (answerPending_ && answerFrame_ < frames_) {
    answerPending_ = false;
    // The flag is cleared and the handler moved to a local before the call, so the handler may
    // itself open or answer another dialog.
    AlertHandler h = std::move(answerHandler_);
    answerHandler_ = nullptr;
    if (h) h(answer_);
  }
  if (scriptDue_ && panel_ && !script_.empty()) {
    scriptDue_ = false;
    const int answer = script_.front();
    script_.pop_front();
    log::info("alert \"", title_, "\": scripted answer ", answer);
    press(answer);
  }
}

void AlertDialog::sceneUnloading() {
  close();
  answerPending_ = false;
  answerHandler_ = nullptr;
}

}  // namespace pl::services
