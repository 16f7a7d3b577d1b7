#pragma once
// 8-bit RGBA images: screenshots, decoded textures, PNG files.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pl::render {

/// RGBA, 8 bits per channel, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  ///< width × height × 4 bytes
  /// Pointer to the pixel at (x, y), y counted from the top.
  const uint8_t* at(int x, int y) const { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }
  /// True when the size is positive and the pixel bytes match it.
  bool valid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
};

/// Decodes PNG/JPEG/TGA/BMP bytes into RGBA; on failure returns false and
/// sets `error` (the decoder's reason).
bool decodeImage(std::span<const uint8_t> fileBytes, Image& out, std::string* error = nullptr);
/// Encodes an image as PNG bytes; false on failure.
bool encodePng(const Image& image, std::vector<uint8_t>& out);
/// Writes an image as a PNG file; false (with a log line naming the file) on failure.
bool writePng(const std::string& path, const Image& image);
/// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace pl::render
