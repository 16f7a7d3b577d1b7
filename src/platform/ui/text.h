#pragma once
// A text label of the interface: a string drawn with a TrueType font at a
// size, colour and alignment inside its RectTransform, with colour and size
// markup. On a dot-matrix canvas the same label is lit into the dot grid.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/fields.h"
#include "platform/ui/font.h"
#include "platform/ui/markup.h"

namespace pl::ui {

/// Where the lines sit inside the label's rectangle.
enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// Scene type "Text".
class Text final : public engine::Component {
 public:
  // Scene fields.
  /// The shown string; "\n" breaks lines; markup when richText is on.
  std::string text;
  /// Glyph size in pixels at the canvas's reference resolution.
  float fontSize = 24;
  /// Colour (multiplied by the markup colour and the panel alpha).
  Color color = Color::white();
  /// Placement of the lines inside the rectangle (scene: "upperLeft" … "lowerRight" or 0 … 8).
  TextAlignment alignment = TextAlignment::UpperLeft;
  /// TrueType font asset ("fonts/DejaVuSans.ttf"); none = the built-in font.
  engine::Asset<Font> font;
  /// Reads <color=…> and <size=…> markup; off shows the string as written.
  bool richText = true;
  /// Line distance as a multiple of the font's line height.
  float lineSpacing = 1;

  /// The shown string.
  const std::string& getText() const { return text; }
  /// Replaces the shown string (layout is redone on the next drawn frame).
  void setText(std::string value);
  /// Replaces the colour.
  void setColor(Color value) { color = value; }

  /// The text split into styled runs with sizes in pixels (`pixelScale` pixels per canvas unit; the
  /// label's size and its <size=N> markup both scale).
  void styledRuns(float pixelScale, std::vector<StyledRun>& out) const;

  /// Changes every time the text changes (layout caches compare it).
  unsigned revision() const { return revision_; }

 private:
  unsigned revision_ = 1;
};

}  // namespace pl::ui

namespace pl::engine {

/// "upperLeft" … "lowerRight" (or 0 … 8).
template <>
struct FieldCodec<ui::TextAlignment> {
  static void read(ui::TextAlignment& out, const DataNode& n, LoadContext& ctx) {
    using enum ui::TextAlignment;
    engine::readNamedEnum(out, n, ctx,
                          {{"upperLeft", UpperLeft}, {"upperCenter", UpperCenter}, {"upperRight", UpperRight},
                           {"middleLeft", MiddleLeft}, {"middleCenter", MiddleCenter}, {"middleRight", MiddleRight},
                           {"lowerLeft", LowerLeft}, {"lowerCenter", LowerCenter}, {"lowerRight", LowerRight}});
  }
};

}  // namespace pl::engine
