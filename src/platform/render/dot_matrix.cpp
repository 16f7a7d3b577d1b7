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

DotMatrix::DotMatrix(int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)),
      dots_(static_cast<size_t>(columns_ * rows_), 0) {}

void DotMatrix::clear() {
  std::fill(dots_.begin(), dots_.end(), uint8_t{0});
  ++revision_;
}

void DotMatrix::set(int x, int y, float b) {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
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
  if (u >= 128) u = '?';
  // The font has a small 'x' (a multiplication sign); other lower case
  // letters draw as capitals.
  if (u >= 'a' && u <= 'z' && !(u == 'x')) u = static_cast<unsigned char>(u - 'a' + 'A');
  if (!f.known[u]) u = '?';
  return f.rows[u].data();
}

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
  drawText((columns_ - textWidth(text)) / 2, y, text, b);
}

int DotMatrix::textWidth(std::string_view text) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * kGlyphAdvance - 1;
}

}  // namespace pl::render
