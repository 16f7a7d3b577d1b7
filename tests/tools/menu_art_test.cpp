#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "menu_art.h"

namespace pl::menu_art {
namespace {

// The committed PNGs are what the generator paints now (within one step of
// rounding); a change to the painters needs pl_menu_art run again.
TEST(MenuArt, CommittedFilesMatchTheGenerator) {
  for (const auto& def : catalogue()) {
    SCOPED_TRACE(def.path);
    std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/" + def.path, std::ios::binary);
    ASSERT_TRUE(in) << "missing; regenerate with pl_menu_art (tools/menu_art/README.md)";
    std::stringstream file;
    file << in.rdbuf();
    const std::string bytes = file.str();
    int w = 0, h = 0, n = 0;
    stbi_uc* got = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &w, &h, &n, 4);
    ASSERT_NE(got, nullptr) << "not a PNG";
    const Image want = def.paint(def);
    EXPECT_EQ(w, want.width);
    EXPECT_EQ(h, want.height);
    int worst = 0;
    if (w == want.width && h == want.height)
      for (std::size_t i = 0; i < want.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(want.pixels[i])));
    stbi_image_free(got);
    EXPECT_LE(worst, 1) << "stale; regenerate with pl_menu_art";
  }
}

}  // namespace
}  // namespace pl::menu_art
