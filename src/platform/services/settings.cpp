/*
 * Turns the settings JSON into a ServiceSettings, starting from the struct's defaults and
 * overwriting a field only when its value passes a check. Keys are judged one by one, so a
 * rejected value does not stop the rest from loading.
 */
#include "platform/services/settings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/services/web.h"

namespace pl::services {

std::string ServiceSettings::link(std::string_view name) const {
  // The map's std::less<> comparator lets find take the string_view without building a
  // std::string.
  auto it = links.find(name);
  return it == links.end() ? std::string() : it->second;
}

ServiceSettings readServiceSettings(const engine::AssetRegistry& assets, const std::string& file) {
  ServiceSettings s;
  std::string error;
  auto text = assets.readText(file, error);
  if (!text) return s;  // no settings file: the defaults, no links
  // The false turns parse exceptions off; malformed text gives a discarded value, which the next
  // test catches.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error(file, ": expected a JSON object of settings; using the defaults");
    return s;
  }
  auto bad = [&](const std::string& key, const char* fix) { log::error(file, ": /", key, ": ", fix); };
  if (auto it = j.find("links"); it != j.end()) {
    if (!it->is_object()) {
      bad("links", "expected an object of link names and addresses");
    } else {
      for (auto l = it->begin(); l != it->end(); ++l) {
        if (!l->is_string()) {
          bad("links/" + l.key(), "expected a string");
          continue;
        }
        const std::string v = l->get<std::string>();
        if (l.key() != "storeId" && !isWebAddress(v)) {
          bad("links/" + l.key(), "only http:// and https:// addresses are opened; this link stays unset");
          continue;
        }
        s.links[l.key()] = v;
      }
    }
  }
  if (auto it = j.find("adverts"); it != j.end() && it->is_object()) {
    if (auto p = it->find("provider"); p != it->end()) {
      // The type is tested first because get throws on a value that is not a string.
      const std::string v = p->is_string() ? p->get<std::string>() : std::string();
      if (v == "house" || v == "instant" || v == "none") s.advertProvider = v;
      else bad("adverts/provider", "expected \"house\", \"instant\" or \"none\"; using \"house\"");
    }
    if (auto p = it->find("seconds"); p != it->end()) {
      // 60 is accepted, while 0 and 60.5 are logged and leave the default of 5 seconds.
      if (p->is_number() && p->get<double>() > 0 && p->get<double>() <= 60) s.advertSeconds = p->get<float>();
      else bad("adverts/seconds", "expected a number of seconds above 0 and at most 60");
    }
  }
  if (auto it = j.find("networkAvailable"); it != j.end()) {
    if (it->is_boolean()) s.networkAvailable = it->get<bool>();
    else bad("networkAvailable", "expected true or false");
  }
  if (auto it = j.find("language"); it != j.end()) {
    // Any non-empty string is accepted; whether a table exists for that language is not checked
    // here.
    if (it->is_string() && !it->get<std::string>().empty()) s.language = it->get<std::string>();
    else bad("language", "expected \"auto\" or a language code such as \"en\"");
  }
  if (auto it = j.find("leaderboardSignedIn"); it != j.end()) {
    if (it->is_boolean()) s.leaderboardSignedIn = it->get<bool>();
    else bad("leaderboardSignedIn", "expected true or false");
  }
  return s;
}

}  // namespace pl::services
