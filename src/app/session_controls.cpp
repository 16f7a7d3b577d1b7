/*
 * Turns a frame's completed input into pause, start and quit actions. inputComplete drives it: it
 * first drops state tied to a replaced scene, then either answers the open prompt or reads Escape
 * and Start, so those two modes do not both act in one frame. ask and stopAsking change asking_
 * together with the prompt's canvas, which is built on first use in a scene and afterwards shown
 * or hidden.
 */
#include "app/session_controls.h"

#include "game/Manager_Game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace pinlight {

namespace {

// A press of anything this frame: a key, a controller button, a finger or a mouse button.
bool anyPress(const pl::input::Input& in) {
  if (in.anyKeyDown()) return true;
  for (int b = 0; b < pl::input::kPadButtonCount; ++b)
    if (in.padButtonDown(static_cast<pl::input::PadButton>(b))) return true;
  for (const pl::input::Touch& t : in.touches())
    if (t.phase == pl::input::TouchPhase::Began) return true;
  for (auto b : {pl::input::MouseButton::Left, pl::input::MouseButton::Right, pl::input::MouseButton::Middle})
    if (in.mouseDown(b)) return true;
  return false;
}

// Null both when the scene has no such object and when the object lacks the component, so
// inputComplete tests it before use.
Manager_Game* managerOf(pl::engine::Scene& scene) {
  pl::engine::Object* o = scene.find("Manager_Game");
  return o ? o->getComponent<Manager_Game>() : nullptr;
}

pl::ui::RectTransform& rect(pl::engine::Object& o, pl::Vec2 anchorMin, pl::Vec2 anchorMax, pl::Vec2 size) {
  auto& r = o.addComponent<pl::ui::RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = size;
  return r;
}

}  // namespace

SessionControls::SessionControls(pl::engine::Engine& engine) { pl::input::inputServiceOf(engine); }

void SessionControls::inputComplete(pl::engine::Engine& engine) {
  pl::engine::Scene* scene = engine.scene();
  if (!scene) return;
  if (scene != promptScene_) {
    // A new scene: the old prompt went with the old one.
    asking_ = false;
    // With the handle cleared, the next ask builds a canvas in the new scene.
    prompt_ = nullptr;
    promptScene_ = scene;
  }
  const pl::input::Input& in = pl::input::inputOf(engine);
  const bool escape = in.buttonDown("Escape");
  if (asking_) {
    // Tested before anyPress, because the quitting keys are presses too and would otherwise just
    // dismiss the prompt.
    if (escape || in.buttonDown("Submit")) {
      if (replaying_) {
        stopAsking();
        return;
      }
      pl::log::info("quit: the player asked to quit");
      engine.quit();
    } else if (anyPress(in)) {
      // The press that dismisses the prompt also reaches the game as usual.
      stopAsking();
    }
    // Returns after a dismissal as well, so a Start that closes the prompt does not also insert a
    // coin below.
    return;
  }
  Manager_Game* manager = managerOf(*scene);
  if (escape) {
    // Once b_Pause is set, a further Escape falls through to the quit prompt.
    if (manager && manager->b_Game && !manager->b_Pause)
      manager->F_Pause_Game();
    else
      ask(*scene);
    return;
  }
  if (manager && in.buttonDown("Start")) {
    if (!manager->b_Game && !manager->b_Pause)
      manager->F_InsertCoin_GameStart();
    else
      manager->F_Pause_Game();
  }
}

void SessionControls::ask(pl::engine::Scene& scene) {
  asking_ = true;
  if (pl::engine::Object* shown = prompt_.get()) {
    shown->setActive(true);
    return;
  }
  // A dark panel with the question, over everything the scene draws.
  pl::engine::Object& root = scene.createObject("Quit_Prompt");
  auto& canvas = root.addComponent<pl::ui::Canvas>();
  canvas.sortingOrder = 30000;
  canvas.matchWidthOrHeight = 0.5f;
  pl::engine::Object& panel = scene.createObject("Panel", &root);
  rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 170});
  auto& image = panel.addComponent<pl::ui::Image>();
  image.color = {0.02f, 0.03f, 0.08f, 0.9f};
  pl::engine::Object& label = scene.createObject("Text", &panel);
  rect(label, {0, 0}, {1, 1}, {-24, -16});
  auto& text = label.addComponent<pl::ui::Text>();
  text.fontSize = 34;
  text.alignment = pl::ui::TextAlignment::MiddleCenter;
  text.color = {1.0f, 0.85f, 0.45f, 1};
  text.setText(kPromptText);
  // Remembering the root is enough: Panel and Text hang below it.
  prompt_ = &root;
}

// dismiss can arrive before a prompt was built, hence the null test.
void SessionControls::stopAsking() {
  asking_ = false;
  if (pl::engine::Object* shown = prompt_.get()) shown->setActive(false);
}

}  // namespace pinlight
