#pragma once
// The services this machine does not have, answered locally, behind one
// engine service: adverts, the leaderboard, the alert dialog, localisation,
// opening web pages and the network check. The app builds it with the
// settings and the device parts of its run mode; an engine without one gets
// a quiet set on first use (no adverts, boards in memory, addresses recorded).

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/services/adverts.h"
#include "platform/services/alert.h"
#include "platform/services/leaderboard.h"
#include "platform/services/localization.h"
#include "platform/services/settings.h"
#include "platform/services/web.h"

namespace pl::services {

/// How a run builds its services.
struct ServicesConfig {
  ServiceSettings settings;
  /// The board file ("" keeps the boards in memory).
  std::string leaderboardPath;
  /// The browser; none records the addresses (headless runs).
  std::unique_ptr<UrlOpener> urlOpener;
  /// Answers for the alert dialogs to come, in order (headless runs).
  std::vector<int> alertAnswers;
};

class Services final : public engine::EngineService {
 public:
  Services(engine::Engine& engine, ServicesConfig config);

  Adverts& adverts() { return *adverts_; }
  LocalLeaderboard& leaderboard() { return leaderboard_; }
  AlertDialog& alert() { return alert_; }
  const Localization& localization() const { return localization_; }
  Localization& localization() { return localization_; }
  const ServiceSettings& settings() const { return settings_; }
  UrlOpener& urlOpener() { return *urlOpener_; }
  /// Replaces the advert provider (tests); subscriptions of the old one are dropped.
  void setAdverts(std::unique_ptr<Adverts> adverts);

  /// Opens a web page in the system's browser; an address that is not http(s) is refused
  /// with a log line naming `origin` (who asked). True when the browser took it.
  bool openUrl(const std::string& address, std::string_view origin);
  /// Whether the device reports a network connection (a setting here).
  bool networkAvailable() const { return settings_.networkAvailable; }
  void setNetworkAvailable(bool on) { settings_.networkAvailable = on; }

  /// Adverts and alerts advance once the frame's time and input are in.
  void inputComplete(engine::Engine& engine) override;
  void endFrame(engine::Engine& engine) override;
  void sceneUnloading(engine::Engine& engine, engine::Scene& scene) override;

 private:
  ServiceSettings settings_;
  Localization localization_;
  std::unique_ptr<Adverts> adverts_;
  LocalLeaderboard leaderboard_;
  AlertDialog alert_;
  std::unique_ptr<UrlOpener> urlOpener_;
};

/// The services of an engine, made on first use with the settings file, no adverts, boards
/// in memory and a recording browser (tests, tools).
Services& servicesOf(engine::Engine& engine);

}  // namespace pl::services
