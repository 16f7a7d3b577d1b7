/*
 * Gathers each frame's events from the enabled sources in one pass, then lets inputUntil apply
 * them bit by bit as the frame's time advances. It also loads the input map and makes the service
 * on first use.
 */
#include "platform/input/input_service.h"

#include "platform/engine/log.h"

namespace pl::input {

void InputService::beginFrame(engine::Engine&) {
  input_.beginFrame();
  // Deferring spans just the feeding, so the sources' events are queued by time.
  input_.setDeferring(true);
  for (auto& s : sources_)
    if (s.enabled) s.feed(input_);
  input_.setDeferring(false);
}

void InputService::inputUntil(engine::Engine&, double seconds) { input_.applyUntil(seconds); }

bool InputService::loadInputMap(engine::Engine& engine, const std::string& path) {
  std::string error;
  auto text = engine.assets().readText(path, error);
  if (!text) {
    log::error(path, ": ", error, "; virtual buttons and axes read as released");
    return false;
  }
  auto map = InputMap::parse(*text, path, error);
  if (!map) {
    log::error(error, "; the whole input map is left out, so every virtual button and axis reads as released");
    return false;
  }
  // Reached after a full parse; both early returns leave the current map untouched.
  input_.setInputMap(std::move(*map));
  return true;
}

InputService& inputServiceOf(engine::Engine& engine) {
  if (auto* s = engine.service<InputService>()) return *s;
  return engine.emplaceService<InputService>();
}

Input& inputOf(engine::Engine& engine) { return inputServiceOf(engine).input(); }

}  // namespace pl::input
