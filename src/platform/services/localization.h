#pragma once
// Terms in the player's language: one JSON table per language under
// assets/i18n/ ({"POPUP": "Privacy", ...}). A term missing from the table
// shows its own name, so a missing text is visible rather than blank.

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/assets.h"

namespace pl::services {

class Localization {
 public:
  /// An empty table: every term shows its name.
  Localization() = default;
  /// Loads i18n/<language>.json, falling back to English when that table is missing;
  /// a broken table is logged with the file and the fix.
  Localization(const engine::AssetRegistry& assets, const std::string& language);

  /// The text of `term` in the current language, or the term itself when the table lacks it.
  std::string text(std::string_view term) const;
  /// The text of `term`, or `fallback` when the table lacks it (texts of the services' own panels).
  std::string textOr(std::string_view term, std::string_view fallback) const;
  /// The language whose table was loaded ("" when none was).
  const std::string& language() const { return language_; }
  /// Adds or replaces a term (tests, tools).
  void set(std::string term, std::string text) { terms_[std::move(term)] = std::move(text); }

 private:
  bool load(const engine::AssetRegistry& assets, const std::string& language);
  std::map<std::string, std::string, std::less<>> terms_;
  std::string language_;
};

/// The language code of a locale name ("es_ES.UTF-8" → "es"); "" when it has none ("C", "POSIX").
std::string languageOfLocale(std::string_view locale);
/// "auto" → the environment's LANGUAGE, LC_ALL, LC_MESSAGES or LANG, else "en"; otherwise `setting` itself.
std::string chooseLanguage(std::string_view setting);

}  // namespace pl::services
