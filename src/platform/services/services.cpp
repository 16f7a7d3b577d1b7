/*
 * Builds the service set from a ServicesConfig and passes engine callbacks on to it. Adverts and
 * alerts advance in inputComplete, the leaderboard is flushed in endFrame, and all three are told
 * when a scene unloads. An engine that has no set yet gets one from servicesOf.
 */
#include "platform/services/services.h"

#include "platform/engine/log.h"
#include "platform/services/house_adverts.h"

namespace pl::services {

// Members initialise in declaration order, so settings_ is filled before localization_ takes its
// language from it. The body reads settings_ because config.settings has been moved from.
Services::Services(engine::Engine& engine, ServicesConfig config)
    : settings_(std::move(config.settings)),
      localization_(engine.assets(), chooseLanguage(settings_.language)),
      leaderboard_(engine, std::move(config.leaderboardPath)),
      alert_(engine),
      urlOpener_(config.urlOpener ? std::move(config.urlOpener) : std::make_unique<RecordingUrlOpener>()) {
  setAdverts(makeAdverts(engine, settings_.advertProvider, settings_.advertSeconds));
  leaderboard_.setLocalization(&localization_);
  if (settings_.leaderboardSignedIn) leaderboard_.initialize();
  alert_.setScriptedAnswers(std::move(config.alertAnswers));
}

void Services::setAdverts(std::unique_ptr<Adverts> adverts) {
  adverts_ = std::move(adverts);
  if (auto* house = dynamic_cast<HouseAdverts*>(adverts_.get())) house->setLocalization(&localization_);
}

bool Services::openUrl(const std::string& address, std::string_view origin) {
  // Checked here so that the rule holds for whichever opener is installed, the recording one
  // included.
  if (!isWebAddress(address)) {
    log::warn(origin, ": refused to open \"", address,
              "\": only http:// and https:// addresses are opened; set the address in assets/services.json");
    return false;
  }
  const bool ok = urlOpener_->open(address);
  if (!ok) log::warn(origin, ": the browser could not open ", address);
  return ok;
}

void Services::inputComplete(engine::Engine& engine) {
  adverts_->frame(engine);
  alert_.frame();
}

void Services::endFrame(engine::Engine&) { leaderboard_.flush(); }

void Services::sceneUnloading(engine::Engine& engine, engine::Scene&) {
  adverts_->sceneUnloading(engine);
  alert_.sceneUnloading();
  leaderboard_.sceneUnloading();
}

Services& servicesOf(engine::Engine& engine) {
  if (auto* s = engine.service<Services>()) return *s;
  ServicesConfig config;
  config.settings = readServiceSettings(engine.assets());
  // Overrides the provider read from the file, so this fallback set runs no adverts.
  config.settings.advertProvider = "none";
  return engine.emplaceService<Services>(engine, std::move(config));
}

}  // namespace pl::services
