/*
 * Passes a label's string and style to the markup parser, and counts changes made through setText.
 */
#include "platform/ui/text.h"


namespace pl::ui {

PL_REGISTER_COMPONENT(Text) {
  PL_FIELD(text);
  PL_FIELD(fontSize);
  PL_FIELD(color);
  PL_FIELD(alignment);
  PL_FIELD(font);
  PL_FIELD(richText);
  PL_FIELD(lineSpacing);
  PL_MESSAGE(setText);
}

void Text::styledRuns(float pixelScale, std::vector<StyledRun>& out) const {
  parseMarkup(text, color, fontSize, richText, out);
  for (StyledRun& r : out) r.size *= pixelScale;
}

void Text::setText(std::string value) {
  // An equal string leaves the revision alone, so layouts cached against it stay valid.
  if (value == text) return;
  text = std::move(value);
  ++revision_;
}

}  // namespace pl::ui
