#pragma once
// An engine with an input service fed from a queue, the game's input map and
// a null renderer of a chosen size, for interface tests.

#include <vector>

#include "platform/input/input_service.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_system.h"
#include "support/scene_fixture.h"

namespace pl::test {

class UiFixture : public SceneFixture {
 protected:
  UiFixture() {
    auto& service = input::inputServiceOf(engine_);
    service.loadInputMap(engine_);
    service.addSource([this](input::Input& in) {
      for (const auto& e : pending_) in.apply(e);
      pending_.clear();
    });
    engine_.emplaceService<render::RenderService>(
        std::make_unique<render::Renderer>(render::createNullBackend(1280, 720)));
  }
  /// Queues an event for the next frame.
  void send(const input::InputEvent& e) { pending_.push_back(e); }
  /// A key pressed for one frame and released on the next.
  void tapKey(input::Key k) {
    send(input::InputEvent::keyDown(k));
    frames(1);
    send(input::InputEvent::keyUp(k));
    frames(1);
  }
  /// A finger down and up again at a pixel.
  void tap(Vec2 p) {
    send(input::InputEvent::touch(input::InputEvent::Type::TouchDown, 7, p));
    frames(1);
    send(input::InputEvent::touch(input::InputEvent::Type::TouchUp, 7, p));
    frames(2);
  }
  void resize(int w, int h) { render::rendererOf(engine_)->resize(w, h); }
  ui::UiSystem& ui() { return ui::uiOf(scene()); }

  std::vector<input::InputEvent> pending_;
};

}  // namespace pl::test
