#pragma once
// Label markup: <color=#RRGGBBAA>…</color> (also #RRGGBB, a few colour
// names, and a space after "="), <size=N>…</size>. Tags nest; a tag left
// open runs to the end of the text. Anything that is not a well-formed tag
// (unknown names, bad values, a closing tag with nothing open) stays in the
// text as written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace pl::ui {

/// A piece of text drawn with one colour and size.
struct StyledRun {
  std::string text;   ///< UTF-8, may hold '\n'
  Color color;        ///< the markup colour (else the label's), alpha × the label's alpha
  float size = 0;     ///< glyph size, canvas units
};

/// Splits `text` into runs; `baseColor`/`baseSize` apply outside any tag.
/// With `rich` false the whole text is one run. Never fails.
std::vector<StyledRun> parseMarkup(std::string_view text, Color baseColor, float baseSize, bool rich = true);
/// The same into `out` (cleared first), reusing its storage.
void parseMarkup(std::string_view text, Color baseColor, float baseSize, bool rich, std::vector<StyledRun>& out);
/// The text without its tags (what a reader of the label sees).
std::string stripMarkup(std::string_view text);

}  // namespace pl::ui
