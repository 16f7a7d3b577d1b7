/*
 * Picks a language code and answers term lookups from that language's JSON table. chooseLanguage()
 * turns a setting or the environment into a code, the constructor loads its table or else the
 * English one, and text() and textOr() differ only in what they return for a term the table lacks.
 */
#include "platform/services/localization.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace pl::services {

namespace {
// Language codes name files: letters only, 2 or 3 of them.
bool validCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}
}  // namespace

std::string languageOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    // Stops at the first non-letter, so "pt-BR" gives "pt". The cast matters: isalpha() is
    // undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return validCode(code) ? code : std::string();
}

std::string chooseLanguage(std::string_view setting) {
  if (setting != "auto") return std::string(setting);
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    // A variable without a usable code is passed over: with LC_ALL "C" and LANG "de_DE.UTF-8" the
    // result is "de".
    std::string code = languageOfLocale(v);
    if (!code.empty()) return code;
  }
  return "en";
}

Localization::Localization(const engine::AssetRegistry& assets, const std::string& language) {
  if (load(assets, language)) return;
  // If this load fails too, the table stays empty and language_ stays "".
  if (language != "en") load(assets, "en");
}

bool Localization::load(const engine::AssetRegistry& assets, const std::string& language) {
  if (!validCode(language)) {
    log::warn("localisation: \"", language, "\" is not a language code (two or three lower-case letters)");
    return false;
  }
  const std::string file = "i18n/" + language + ".json";
  std::string error;
  auto text = assets.readText(file, error);
  if (!text) return false;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error(file, ": expected a JSON object of terms and texts, e.g. {\"POPUP\": \"Privacy\"}");
    return false;
  }
  // Cleared only once the new table has parsed, so a failed load leaves the existing terms alone.
  terms_.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) terms_[it.key()] = it->get<std::string>();
    else log::error(file, ": /", it.key(), ": expected a string; the term shows its name");
  }
  language_ = language;
  return true;
}

std::string Localization::text(std::string_view term) const {
  auto it = terms_.find(term);
  return it == terms_.end() ? std::string(term) : it->second;
}

}  // namespace pl::services

namespace pl::services {

std::string Localization::textOr(std::string_view term, std::string_view fallback) const {
  // The fallback is the caller's text; a term missing from a Spanish table is not looked up in the
  // English one.
  auto it = terms_.find(term);
  return it == terms_.end() ? std::string(fallback) : it->second;
}

}  // namespace pl::services
