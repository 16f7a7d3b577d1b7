#pragma once
// The settings of the services, read from assets/services.json: the web
// addresses of the link buttons, the advert provider, the network answer,
// the language and the leaderboard sign-in.

#include <map>
#include <string>

#include "platform/engine/assets.h"

namespace pl::services {

struct ServiceSettings {
  /// Link name → web address ("privacyPolicy", "storePagePrefix", "storeId", "social", "otherGame").
  /// Only http and https addresses are kept ("storeId" is an identifier, not an address).
  std::map<std::string, std::string, std::less<>> links;
  /// "house" (a full-screen panel), "instant" (completes at once, tests) or "none".
  std::string advertProvider = "house";
  /// Seconds a house advert runs before it counts as watched.
  float advertSeconds = 5;
  /// What the network check answers (this machine has no way to ask a store).
  bool networkAvailable = true;
  /// "auto" (from the environment's LANG) or a language code with a table under i18n/.
  std::string language = "auto";
  /// The local leaderboard counts as signed in from the start.
  bool leaderboardSignedIn = true;

  /// The address under `name`, empty when there is none.
  std::string link(std::string_view name) const;
};

/// Reads `file` (under assets/); a missing file gives the defaults, a broken value is
/// logged with the file, the key and the fix, and keeps its default.
ServiceSettings readServiceSettings(const engine::AssetRegistry& assets, const std::string& file = "services.json");

}  // namespace pl::services
