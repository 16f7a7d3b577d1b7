// The LCD's dot font: glyphs set proportionally in whole dots, and slanted
// strokes joined along their diagonals when a font dot is drawn as several.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/dot_matrix.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace pl::ui {
namespace {

using render::DotMatrix;

TEST(DotFont, CapitalsAndDigitsKeepTheirCellPunctuationAndIAreNarrow) {
  struct Case { char c; int first, width; };
  // A span is the first column used and the number of columns, within a cell five wide. 'I' at
  // first 1, width 3 covers columns 1 to 3, while '1' keeps the whole cell like the letters. The
  // space still needs a width of its own, here 3.
  for (const Case& k : {Case{'A', 0, 5}, Case{'W', 0, 5}, Case{'1', 0, 5}, Case{'7', 0, 5}, Case{'I', 1, 3},
                        Case{' ', 0, 3}, Case{'!', 2, 1}, Case{'.', 1, 2}, Case{':', 1, 2}, Case{'x', 0, 5}}) {
    const DotMatrix::GlyphSpan s = DotMatrix::glyphSpan(k.c);
    EXPECT_EQ(s.first, k.first) << "'" << k.c << "'";
    EXPECT_EQ(s.width, k.width) << "'" << k.c << "'";
  }
}

TEST(DotFont, OneDotPerFontDotIsTheBitmapAndLargerSizesHaveNoCornerOnlySteps) {
  for (int c = 32; c < 127; ++c) {
    const char ch = static_cast<char>(c);
    // Each row is one byte with bit 4 as the leftmost column and bit 0 as the rightmost, so column
    // 1 is tested with 1u << 3.
    const uint8_t* rows = DotMatrix::glyph(ch);
    for (int y = 0; y < DotMatrix::kGlyphHeight; ++y)
      for (int x = 0; x < DotMatrix::kGlyphWidth; ++x)
        ASSERT_EQ(DotMatrix::glyphDot(ch, 1, x, y), (rows[y] & (1u << (4 - x))) != 0) << ch;
    for (int k : {2, 3}) {
      // Every lit font dot stays a full k × k block, and no two lit dots touch only at a corner.
      for (int y = 0; y < 7 * k; ++y)
        for (int x = 0; x < 5 * k; ++x)
          if (rows[y / k] & (1u << (4 - x / k))) {
            // At k = 3, dot (7, 4) falls in font column 2 of row 1, so bit 2 of rows[1] decides.
            // Dots of unlit font dots are not compared with the bitmap, because joining a diagonal
            // has to light some of them.
            ASSERT_TRUE(DotMatrix::glyphDot(ch, k, x, y)) << ch;
          }
      // Both loops stop one short of the edge so that the 2 × 2 window at (x, y) stays inside the
      // enlarged glyph.
      for (int y = 0; y + 1 < 7 * k; ++y)
        for (int x = 0; x + 1 < 5 * k; ++x) {
          const bool a = DotMatrix::glyphDot(ch, k, x, y), b = DotMatrix::glyphDot(ch, k, x + 1, y);
          const bool c2 = DotMatrix::glyphDot(ch, k, x, y + 1), d = DotMatrix::glyphDot(ch, k, x + 1, y + 1);
          ASSERT_FALSE((a && d && !b && !c2) || (b && c2 && !a && !d))
              << "'" << ch << "' at " << k << " dots per font dot, dot " << x << "," << y;
        }
    }
  }
}

class DotFontLayout : public test::UiFixture {};

// Lit columns of the grid's rows [y0, y1), as runs: the gaps between them.
std::vector<int> gapsBetweenGlyphs(const DotMatrix& d, int y0, int y1) {
  // A column counts as lit as soon as one of its rows is brighter than 0.5, so glyph shapes
  // collapse to a single line of columns.
  std::vector<bool> lit(static_cast<std::size_t>(d.columns()), false);
  for (int x = 0; x < d.columns(); ++x)
    for (int y = y0; y < y1; ++y) lit[static_cast<std::size_t>(x)] = lit[static_cast<std::size_t>(x)] || d.at(x, y) > 0.5f;
  std::vector<int> gaps;
  int first = -1, last = -1;
  for (int x = 0; x < d.columns(); ++x)
    if (lit[static_cast<std::size_t>(x)]) {
      if (first < 0) first = x;
      last = x;
    }
  // Counting runs from the first to the last lit column, so the margins around the text are not
  // gaps. Lit columns 3, 4 and 7 give {2}; with nothing lit, first stays -1 and the result is
  // empty. A blank column inside a glyph would count as a gap too.
  int run = 0;
  for (int x = first; x <= last && first >= 0; ++x) {
    if (!lit[static_cast<std::size_t>(x)]) { ++run; continue; }
    if (run) gaps.push_back(run);
    run = 0;
  }
  return gaps;
}

TEST_F(DotFontLayout, EveryGapIsOneFontDotAtEverySize) {
  load(R"({"objects": [{"name": "LCD", "components": [
      {"type": "Canvas", "renderMode": "dotMatrix", "columns": 128, "rows": 32}, {"type": "RectTransform"}],
    "children": [{"name": "Line", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "LAUNCH!", "fontSize": 14, "alignment": "upperCenter"}]}]}]})");
  frames(1);
  // The reference is taken once and read again after later frames, so the test relies on the
  // canvas redrawing into the same grid.
  const DotMatrix& dots = object("LCD").getComponent<Canvas>()->dots();
  // Glyphs are seven dots high, so size 14 draws each font dot as 2 × 2 and the gap becomes two
  // dots. Seven glyphs leave six gaps.
  EXPECT_EQ(gapsBetweenGlyphs(dots, 0, 14), (std::vector<int>{2, 2, 2, 2, 2, 2}));
  Text& line = *object("LCD/Line").getComponent<Text>();
  line.fontSize = 7;
  frames(1);
  EXPECT_EQ(gapsBetweenGlyphs(dots, 0, 7), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  // The widest Comet texts fit the panel at twice the size.
  line.fontSize = 14;
  // With letters of 5, a space of 3 and gaps of 1, PRESS START takes 50 + 3 + 10 = 63 font dots,
  // or 126 of the 128 columns.
  for (const char* wide : {"PRESS START", "EXTRA BALL!", "999999999"}) {
    line.setText(wide);
    frames(1);
    EXPECT_EQ(dots.at(0, 7), 0.0f) << wide;
    EXPECT_EQ(dots.at(127, 7), 0.0f) << wide;
    // An empty grid would pass the two edge checks, so this makes sure that text was drawn.
    EXPECT_GT(gapsBetweenGlyphs(dots, 0, 14).size(), 3u) << wide;
  }
}

TEST_F(DotFontLayout, ATrueTypeFontOnTheGridRepeatsAGlyphAtEqualGaps) {
  load(R"({"objects": [{"name": "LCD", "components": [
      {"type": "Canvas", "renderMode": "dotMatrix", "columns": 128, "rows": 32}, {"type": "RectTransform"}],
    "children": [{"name": "Line", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "HHHHHHHH", "fontSize": 15, "alignment": "upperCenter",
       "font": "fonts/DejaVuSans-Bold.ttf"}]}]}]})");
  frames(1);
  // The crossbar of an H lights every column between its stems, so the seven gaps are those
  // between the eight letters.
  const std::vector<int> gaps = gapsBetweenGlyphs(object("LCD").getComponent<Canvas>()->dots(), 0, 32);
  ASSERT_EQ(gaps.size(), 7u);
  // The gap's width depends on the font, so only equality with the first gap is required.
  for (int g : gaps) EXPECT_EQ(g, gaps.front());
}

}  // namespace
}  // namespace pl::ui
