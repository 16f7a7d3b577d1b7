#pragma once
// Painted pictures of the front end: the reward and music buttons
// (assets/Sprites/), the lock overlay and the menu backdrops (assets/textures/).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pl::menu_art {

/// An 8-bit RGBA image, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width × height × 4 bytes
};

/// One picture: its path under assets/ and its painter.
struct PictureDef {
  std::string path;                   ///< e.g. "Sprites/Music_On.png"
  Image (*paint)(const PictureDef&);  ///< paints it (deterministic)
  std::string arg;                    ///< what the painter draws (a caption, a count)
};

/// Every picture the generator writes, in a fixed order.
const std::vector<PictureDef>& catalogue();

/// PNG bytes of an image (stb's encoder, deterministic).
std::string encodePng(const Image& image);

}  // namespace pl::menu_art
