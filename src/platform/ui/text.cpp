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
}

void Text::setText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  ++revision_;
}

}  // namespace pl::ui
