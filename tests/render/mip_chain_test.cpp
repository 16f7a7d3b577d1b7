// Mip levels built on the CPU: sizes down to 1×1 (odd and non-square sizes
// included), colour averaged as light for sRGB textures, alpha as it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/mip_chain.h"

namespace pl::render {
namespace {

std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
  return px;
}

TEST(MipChain, LevelCountsAndSizesGoDownToOnePixel) {
  struct Case {
    int w, h, levels;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{1024, 2087, 12}, Case{1, 32, 6}, Case{64, 64, 7}}) {
    EXPECT_EQ(mipLevelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;
    std::vector<uint8_t> level = solid(c.w, c.h, 10, 20, 30, 40), next;
    int w = c.w, h = c.h;
    for (int i = 1; i < c.levels; ++i) {
      halveMipLevel(level.data(), w, h, true, next);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      ASSERT_EQ(next.size(), static_cast<size_t>(w * h * 4)) << c.w << "x" << c.h << " level " << i;
      level.swap(next);
    }
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // A flat colour stays the same colour all the way down.
    EXPECT_EQ(std::vector<uint8_t>(level.begin(), level.end()), (std::vector<uint8_t>{10, 20, 30, 40}));
  }
}

TEST(MipChain, SrgbColourIsAveragedAsLightAndAlphaAsItIs) {
  // A 2×2 checker of black and white: the mean light is half, which sRGB
  // stores as 188 (a plain byte average, 128, would darken every texture far away).
  const std::vector<uint8_t> checker = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
  std::vector<uint8_t> out;
  halveMipLevel(checker.data(), 2, 2, true, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{188, 188, 188, 128}));
  halveMipLevel(checker.data(), 2, 2, false, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{128, 128, 128, 128}));
}

TEST(MipChain, OddSizesUseTheFullBlocksAndOneWideRowsAverageAlongTheirLength) {
  // 3×1: the halved level is 1×1 from the first two pixels; the third is left out.
  const std::vector<uint8_t> row = {0, 0, 0, 255, 200, 200, 200, 255, 50, 50, 50, 0};
  std::vector<uint8_t> out;
  halveMipLevel(row.data(), 3, 1, false, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{100, 100, 100, 255}));
  // 1×2 (a column): the two pixels average.
  const std::vector<uint8_t> column = {0, 0, 0, 0, 100, 100, 100, 100};
  halveMipLevel(column.data(), 1, 2, false, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{50, 50, 50, 50}));
}

}  // namespace
}  // namespace pl::render
