/*
 * Places glyphs in two passes. The first moves a pen along the runs, storing each box relative to
 * its line's start and baseline, and records each line's width and height. The second, once the
 * total height is known, shifts the boxes to their aligned place. Lines refer to glyphs by index
 * range, so the glyph order must not change in between.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace pl::ui {

// 23.6 gives 24, 0.2 gives 1, and NaN or infinity gives 1.
float snapGlyphSize(float size) {
  if (!std::isfinite(size)) return 1;
  return std::clamp(std::round(size), 1.0f, 512.0f);
}

// `i` must be below s.size() on entry. It advances by at least one byte even on bad input, so a
// loop over the string ends.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b >= 0xF8) return 0xFFFD;
  // For a lead byte of 0xE2, extra is 2 and the mask 0x3F >> 2 = 0x0F keeps its low four bits;
  // each following byte adds six more.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence isn't consumed, so it is decoded on its own next.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp > 0x10FFFF ? 0xFFFD : cp;
}

void layoutText(const GlyphSource& glyphs, std::span<const StyledRun> runs, Vec2 rectSize, TextAlignment alignment,
                float lineSpacing, TextLayout& out) {
  out.glyphs.clear();
  out.lineCount = 0;
  out.extent = {};
  if (!std::isfinite(lineSpacing) || lineSpacing < 0) lineSpacing = 1;

  using Line = TextLayout::Line;
  std::vector<Line>& lines = out.lines;
  lines.clear();
  float penX = 0;
  char32_t previous = 0;
  float lastSize = runs.empty() ? 0 : snapGlyphSize(runs.front().size);
  Line line;
  auto measure = [&](float size) {
    line.ascent = std::max(line.ascent, glyphs.ascent(size));
    line.height = std::max(line.height, glyphs.lineHeight(size) * lineSpacing);
  };
  auto endLine = [&] {
    // An empty line takes its height from the current run's size, so blank lines still take up
    // space.
    if (line.height == 0 && lastSize > 0) measure(lastSize);
    line.end = out.glyphs.size();
    line.width = penX;
    lines.push_back(line);
    line = Line{};
    line.first = out.glyphs.size();
    penX = 0;
    previous = 0;
  };
  for (const StyledRun& run : runs) {
    const float size = snapGlyphSize(run.size);
    lastSize = size;
    for (std::size_t i = 0; i < run.text.size();) {
      char32_t c = decodeUtf8(run.text, i);
      if (c == '\r') continue;
      if (c == '\n') {
        endLine();
        continue;
      }
      measure(size);
      // `previous` is cleared per line, not per run, so pairs are kerned across a style change
      // too.
      if (previous) penX += glyphs.kerning(previous, c, size);
      GlyphMetrics m = glyphs.glyph(c, size);
      if (m.width > 0 && m.height > 0) {
        // Box relative to the pen on the baseline; y fixed up once lines are placed.
        out.glyphs.push_back({c, size,
                              render::Rect{penX + static_cast<float>(m.offsetX), -static_cast<float>(m.offsetY + m.height),
                                   static_cast<float>(m.width), static_cast<float>(m.height)},
                              run.color});
      }
      penX += m.advance;
      previous = c;
    }
  }
  // The last line has no '\n' to close it; even an empty run list therefore yields one line.
  endLine();

  float total = 0, widest = 0;
  for (const Line& l : lines) {
    total += l.height;
    widest = std::max(widest, l.width);
  }
  const int a = static_cast<int>(alignment);
  // MiddleRight is 5: 5 % 3 = 2 is the right column, 5 / 3 = 1 the middle row.
  const int column = std::clamp(a, 0, 8) % 3, row = std::clamp(a, 0, 8) / 3;
  float top = rectSize.y;  // top of the block, y up
  // A 40-pixel block in a 100-pixel rectangle starts at 100 - 60 * 0.5 = 70 when centred, and at
  // 40 when at the bottom.
  if (row == 1) top = rectSize.y - (rectSize.y - total) * 0.5f;
  else if (row == 2) top = total;
  for (const Line& l : lines) {
    const float x = column == 0 ? 0 : column == 1 ? (rectSize.x - l.width) * 0.5f : rectSize.x - l.width;
    const float baseline = top - l.ascent;
    for (std::size_t g = l.first; g < l.end; ++g) {
      // Whole pixels keep glyph bitmaps sharp.
      out.glyphs[g].box.x = std::round(out.glyphs[g].box.x + x);
      out.glyphs[g].box.y = std::round(out.glyphs[g].box.y + baseline);
    }
    top -= l.height;
  }
  out.lineCount = static_cast<int>(lines.size());
  out.extent = {widest, total};
}

}  // namespace pl::ui
