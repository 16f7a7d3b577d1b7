/*
 * Moves RGBA images between memory, PNG bytes and files, leaving the formats to the stb libraries.
 * writePng encodes completely in memory through encodePng before it opens the file, so an image
 * that cannot be encoded leaves an existing file alone.
 */
#include "platform/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>

#include "platform/engine/log.h"

namespace pl::render {

bool decodeImage(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks stb for four channels whatever the file holds; `n` receives the file's own
  // channel count and is not used.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    return false;
  }
  out.width = w;
  out.height = h;
  // The pixels are copied because stb owns its buffer, which is released right after. Widening
  // before the multiplication keeps the byte count out of int arithmetic.
  out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

namespace {
void appendBytes(void* context, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  v->insert(v->end(), p, p + size);
}
}  // namespace

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
  if (!image.valid()) return false;
  // appendBytes adds to the end of the vector, so old contents would otherwise precede the PNG.
  out.clear();
  return stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4) != 0;
}

bool writePng(const std::string& path, const Image& image) {
  std::vector<uint8_t> bytes;
  if (!encodePng(image, bytes)) {
    pl::log::error("PNG ", path, ": cannot encode a ", image.width, "x", image.height, " image");
    return false;
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!f) {
    pl::log::error("PNG ", path, ": cannot write the file (check the folder exists and is writable)");
    return false;
  }
  return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  f.seekg(0);
  out.resize(static_cast<size_t>(size));
  f.read(reinterpret_cast<char*>(out.data()), size);
  return static_cast<bool>(f);
}

}  // namespace pl::render
