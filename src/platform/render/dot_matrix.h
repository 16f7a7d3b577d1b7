#pragma once
// The LCD's dot grid: a rows × columns array of dot brightnesses that the
// renderer draws as round glowing dots. Text uses a built-in 5×7 font.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pl::render {

/// Dot brightnesses 0..255, row 0 at the top.
class DotMatrix {
 public:
  static constexpr int kGlyphWidth = 5;   ///< font cell width in dots
  static constexpr int kGlyphHeight = 7;  ///< font cell height in dots
  static constexpr int kGlyphAdvance = 6; ///< glyph width plus one dot of spacing

  /// Grid of `columns` × `rows` dots, all dark.
  DotMatrix(int columns, int rows);
  int columns() const { return columns_; }  ///< dots across
  int rows() const { return rows_; }        ///< dots down
  /// All dots dark.
  void clear();
  /// Sets one dot (0 dark … 1 full); outside the grid is ignored.
  void set(int x, int y, float brightness);
  /// Brightness 0..1 of a dot; 0 outside the grid.
  float at(int x, int y) const;
  /// Draws `text` with its top-left dot at (x, y); returns the x after the
  /// last glyph. Lower case draws as upper case; unknown characters as '?'.
  int drawText(int x, int y, std::string_view text, float brightness = 1);
  /// Draws `text` centred horizontally with its top row at y.
  void drawTextCentered(int y, std::string_view text, float brightness = 1);
  /// Width in dots of `text` (no trailing spacing).
  static int textWidth(std::string_view text);
  /// Raw bytes, row-major from the top row.
  const uint8_t* data() const { return dots_.data(); }
  /// Changes every time the dots change (the renderer re-uploads then).
  uint32_t revision() const { return revision_; }
  /// Bit rows (bit 4 = left column) of the glyph for `c`.
  static const uint8_t* glyph(char c);

  /// The columns of its 5-wide cell that the glyph for `c` uses when texts
  /// are set proportionally: capitals and digits keep the whole cell (so
  /// numbers line up), 'I' and the punctuation keep their lit columns, the
  /// space is three columns wide.
  struct GlyphSpan {
    int first = 0;  ///< first column used
    int width = kGlyphWidth;  ///< columns used
  };
  static GlyphSpan glyphSpan(char c);
  /// Whether dot (x, y) of the glyph for `c` drawn at `k` dots per font dot
  /// is lit (x in [0, 5k), y in [0, 7k) from the top). Above one dot per font
  /// dot, two font dots that touch only at a corner are joined by the dots
  /// along their diagonal, so slanted strokes stay lines instead of steps.
  static bool glyphDot(char c, int k, int x, int y);

 private:
  int columns_, rows_;
  std::vector<uint8_t> dots_;
  uint32_t revision_ = 1;
};

}  // namespace pl::render
