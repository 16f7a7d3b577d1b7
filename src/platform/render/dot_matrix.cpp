/*
 * Stores a grid of dot brightnesses and writes text into it from a built-in font. The glyph
 * pictures are packed once into bit rows by FontTable, and glyph() is the one way to them for
 * drawText, glyphSpan and glyphDot. Writes go through set() or clear(), which raise the revision
 * so that a reader can tell that the dots may have changed.
 */
#include "platform/render/dot_matrix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pl::render {

namespace {

// 5×7 glyphs, seven rows of five dots each, '#' lit.
struct GlyphSource {
  char c;
  const char* rows;
};
constexpr GlyphSource kGlyphs[] = {
    {' ', "..................................."},
    {'0', ".###.#...##..###.#.###..##...#.###."}, {'1', "..#...##....#....#....#....#...###."},
    {'2', ".###.#...#....#...#...#...#...#####"}, {'3', "#####...#...#.....#.....##...#.###."},
    {'4', "...#...##..#.#.#..#.#####...#....#."}, {'5', "######....####.....#....##...#.###."},
    {'6', "..##..#...#....####.#...##...#.###."}, {'7', "#####....#...#...#...#....#....#..."},
    {'8', ".###.#...##...#.###.#...##...#.###."}, {'9', ".###.#...##...#.####....#...#..##.."},
    {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
    {'C', ".###.#...##....#....#....#...#.###."}, {'D', "###..#..#.#...##...##...##..#.###.."},
    {'E', "######....#....####.#....#....#####"}, {'F', "######....#....####.#....#....#...."},
    {'G', ".###.#...##....#.####...##...#.####"}, {'H', "#...##...##...#######...##...##...#"},
    {'I', ".###...#....#....#....#....#...###."}, {'J', "..###...#....#....#....##..#..##..."},
    {'K', "#...##..#.#.#..##...#.#..#..#.#...#"}, {'L', "#....#....#....#....#....#....#####"},
    {'M', "#...###.###.#.##.#.##...##...##...#"}, {'N', "#...##...###..##.#.##..###...##...#"},
    {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
    {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
    {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
    {'W', "#...##...##...##.#.##.#.##.#.#.#.#."}, {'X', "#...##...#.#.#...#...#.#.#...##...#"},
    {'Y', "#...##...#.#.#...#....#....#....#.."}, {'Z', "#####....#...#...#...#...#....#####"},
    {'.', "..........................##...##.."}, {',', ".....................##....#...#..."},
    {':', "......##...##........##...##......."}, {'!', "..#....#....#....#....#.........#.."},
    {'?', ".###.#...#....#...#...#.........#.."}, {'-', "...............#####..............."},
    {'+', ".......#....#..#####..#....#......."}, {'/', ".........#...#...#...#...#........."},
    {'\'', "..#....#...#......................."}, {'"', ".#.#..#.#.........................."},
    {'(', "...#...#...#....#....#.....#.....#."}, {')', ".#.....#.....#....#....#...#...#..."},
    {'=', "..........#####.....#####.........."}, {'%', "##...##..#...#...#...#...#..##...##"},
    {'*', ".......#..#.#.#.###.#.#.#..#......."}, {'#', ".#.#..#.#.#####.#.#.#####.#.#..#.#."},
    {'<', "...#...#...#...#.....#.....#.....#."}, {'>', ".#.....#.....#.....#...#...#...#..."},
    {'_', "..............................#####"}, {'x', "..........#...#.#.#...#...#.#.#...#"},
};

// Bit rows by character code, built on the first call of font() and kept for the rest of the
// program, so the pointers glyph() returns stay valid.
struct FontTable {
  std::array<std::array<uint8_t, 7>, 128> rows{};
  std::array<bool, 128> known{};
  FontTable() {
    for (const GlyphSource& g : kGlyphs) {
      auto& r = rows[static_cast<unsigned char>(g.c)];
      known[static_cast<unsigned char>(g.c)] = true;
      std::string_view s(g.rows);
      for (int y = 0; y < 7; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 5; ++x) {
          size_t i = static_cast<size_t>(y * 5 + x);
          // The left dot lands in bit 4 and the right one in bit 0: the row "#...#" becomes 16 + 1
          // = 17.
          if (i < s.size() && s[i] == '#') bits |= static_cast<uint8_t>(1u << (4 - x));
        }
        r[static_cast<size_t>(y)] = bits;
      }
    }
  }
};

const FontTable& font() {
  static const FontTable table;
  return table;
}

}  // namespace

// The members are initialised in the order of their declaration, so dots_ is sized from the
// clamped counts; a size of 0 or less becomes one dot.
DotMatrix::DotMatrix(int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)),
      dots_(static_cast<size_t>(columns_ * rows_), 0) {}

void DotMatrix::clear() {
  std::fill(dots_.begin(), dots_.end(), uint8_t{0});
  ++revision_;
}

void DotMatrix::set(int x, int y, float b) {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
  // Clamped, then rounded to a byte: 0.5 is stored as 128, and at() gives back about 0.502. The
  // revision rises even if the dot already had that value.
  dots_[static_cast<size_t>(y * columns_ + x)] = static_cast<uint8_t>(std::lround((b < 0 ? 0.0f : (b > 1 ? 1.0f : b)) * 255.0f));
  ++revision_;
}

float DotMatrix::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return 0;
  return static_cast<float>(dots_[static_cast<size_t>(y * columns_ + x)]) / 255.0f;
}

const uint8_t* DotMatrix::glyph(char c) {
  const FontTable& f = font();
  unsigned char u = static_cast<unsigned char>(c);
  // Codes from 128 up would index past the table, so they become '?'. That character is in the
  // font, so the fallback for unknown characters below finds a glyph too.
  if (u >= 128) u = '?';
  // The font has a small 'x' (a multiplication sign); other lower case
  // letters draw as capitals.
  if (u >= 'a' && u <= 'z' && !(u == 'x')) u = static_cast<unsigned char>(u - 'a' + 'A');
  if (!f.known[u]) u = '?';
  return f.rows[u].data();
}

DotMatrix::GlyphSpan DotMatrix::glyphSpan(char c) {
  if (c == ' ') return {0, 3};
  const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (letterOrDigit && c != 'I' && c != 'i') return {};
  const uint8_t* rows = glyph(c);
  int first = kGlyphWidth, last = -1;
  for (int row = 0; row < kGlyphHeight; ++row)
    for (int col = 0; col < kGlyphWidth; ++col)
      if (rows[row] & (1u << (kGlyphWidth - 1 - col))) {
        first = std::min(first, col);
        last = std::max(last, col);
      }
  if (last < 0) return {0, 3};
  return {first, last - first + 1};
}

// Enlarges a glyph by k without plain blocks: a dot in a lit cell is lit, and a dot in a dark cell
// is lit if it fills the inner corner between two lit neighbours that touch diagonally.
bool DotMatrix::glyphDot(char c, int k, int x, int y) {
  if (k < 1 || x < 0 || y < 0 || x >= kGlyphWidth * k || y >= kGlyphHeight * k) return false;
  const uint8_t* rows = glyph(c);
  auto on = [&](int col, int row) {
    return col >= 0 && row >= 0 && col < kGlyphWidth && row < kGlyphHeight &&
           (rows[row] & (1u << (kGlyphWidth - 1 - col))) != 0;
  };
  const int col = x / k, row = y / k;
  if (on(col, row)) return true;
  if (k == 1) return false;
  // Sub-dot (i, j) of this cell; a corner join fills the sub-dots nearer to
  // the shared corner than the cell's far diagonal.
  const int i = x % k, j = y % k;
  auto joins = [&](int dx, int dy) {
    // Neighbours at (col + dx, row) and (col, row + dy) lit, the cell across the corner dark.
    return on(col + dx, row) && on(col, row + dy) && !on(col + dx, row + dy);
  };
  // Distances to the cell's four sides. With k = 4 and a join at the top left, sub-dot (1, 1) has
  // 1 + 1 < 3 and is lit, while (2, 1) has 3 and stays dark.
  const int toLeft = i, toRight = k - 1 - i, toTop = j, toBottom = k - 1 - j;
  if (joins(-1, -1) && toLeft + toTop < k - 1) return true;
  if (joins(1, -1) && toRight + toTop < k - 1) return true;
  if (joins(-1, 1) && toLeft + toBottom < k - 1) return true;
  if (joins(1, 1) && toRight + toBottom < k - 1) return true;
  return false;
}

// Writes the lit dots alone, so what was under a glyph's dark dots stays; clear first when
// replacing text. Dots outside the grid are dropped by set(), which lets text start left of the
// edge or run off the right.
int DotMatrix::drawText(int x, int y, std::string_view text, float b) {
  for (char c : text) {
    const uint8_t* g = glyph(c);
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (g[row] & (1u << (4 - col))) set(x + col, y + row, b);
    x += kGlyphAdvance;
  }
  return x;
}

void DotMatrix::drawTextCentered(int y, std::string_view text, float b) {
  // On 21 columns "AB" is 11 dots wide and starts at 5. Text wider than the grid gets a negative
  // start and is cut at both sides.
  drawText((columns_ - textWidth(text)) / 2, y, text, b);
}

int DotMatrix::textWidth(std::string_view text) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * kGlyphAdvance - 1;
}

}  // namespace pl::render
