#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "art.h"

namespace pl::textures {
namespace {

// The committed PNGs are what the generator paints now (decoded, within one
// step of rounding); a change to the painters needs pl_textures run again.
TEST(Textures, CommittedFilesMatchTheGenerator) {
  for (const auto& def : catalogue()) {
    SCOPED_TRACE(std::string(def.file));
    std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/textures/" + std::string(def.file), std::ios::binary);
    ASSERT_TRUE(in) << "missing; regenerate with pl_textures (tools/textures/README.md)";
    std::stringstream file;
    file << in.rdbuf();
    const std::string bytes = file.str();
    int w = 0, h = 0, n = 0;
    stbi_uc* got = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(got, nullptr) << "not a PNG";
    const Image want = def.paint();
    EXPECT_EQ(w, want.width);
    EXPECT_EQ(h, want.height);
    int worst = 0;
    if (w == want.width && h == want.height)
      for (std::size_t i = 0; i < want.pixels.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want.pixels[i])));
    stbi_image_free(got);
    EXPECT_LE(worst, 1) << "stale; regenerate with pl_textures";
  }
}

// Lamp sprites are grey so that the renderer's tint alone gives their colour;
// a lit insert is brighter than an unlit one everywhere it is opaque.
TEST(Textures, InsertSpritesAreGreyAndLitIsBrighter) {
  for (const char* shape : {"round", "arrow"}) {
    SCOPED_TRACE(shape);
    Image on, off;
    for (const auto& def : catalogue()) {
      if (def.file == std::string("insert_") + shape + "_on.png") on = def.paint();
      if (def.file == std::string("insert_") + shape + "_off.png") off = def.paint();
    }
    ASSERT_FALSE(on.pixels.empty());
    ASSERT_EQ(on.pixels.size(), off.pixels.size());
    int opaque = 0;
    for (std::size_t i = 0; i < on.pixels.size(); i += 4) {
      EXPECT_EQ(on.pixels[i], on.pixels[i + 1]);
      EXPECT_EQ(on.pixels[i], on.pixels[i + 2]);
      EXPECT_EQ(on.pixels[i + 3], off.pixels[i + 3]) << "lit and unlit shapes differ";
      if (on.pixels[i + 3] == 255) {
        ++opaque;
        EXPECT_GT(on.pixels[i], off.pixels[i]);
      }
    }
    EXPECT_GT(opaque, 128 * 128 / 5);
  }
}

}  // namespace
}  // namespace pl::textures
