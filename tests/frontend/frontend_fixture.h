#pragma once
// An engine with input, a null renderer, in-memory preferences and services
// (instant adverts, a recording browser) for the front-end components.

#include <string>

#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"
#include "ui/ui_fixture.h"

namespace pl::test {

class FrontendFixture : public UiFixture {
 protected:
  FrontendFixture() {
    services::ServicesConfig config;
    config.settings = services::readServiceSettings(engine_.assets());
    config.settings.advertProvider = "instant";
    services_ = &engine_.emplaceService<services::Services>(engine_, std::move(config));
    ads().initialize();
  }
  prefs::Store& prefs() { return prefs::storeOf(engine_); }
  services::Services& services() { return *services_; }
  services::InstantAdverts& ads() { return static_cast<services::InstantAdverts&>(services_->adverts()); }
  const std::vector<std::string>& opened() {
    return static_cast<services::RecordingUrlOpener&>(services_->urlOpener()).opened();
  }
  template <class T>
  T& component(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  std::string textOf(std::string_view path) { return component<ui::Text>(path).getText(); }
  /// Runs frames until the running scene is `name` (at most `limit`); true when it got there.
  bool framesUntilScene(std::string_view name, int limit = 600) {
    for (int i = 0; i < limit && engine_.scenes().activeName() != name; ++i) frames(1);
    return engine_.scenes().activeName() == name;
  }

  services::Services* services_ = nullptr;
};

}  // namespace pl::test
