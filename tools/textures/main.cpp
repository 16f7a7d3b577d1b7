// pl_textures OUTPUT_DIR: writes every texture of the catalogue as PNG.

#include <cstdio>
#include <fstream>
#include <string>

#include "art.h"

// Paints, encodes and writes one texture at a time, stopping with status 1 at the first failure
// and leaving earlier files in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pl_textures OUTPUT_DIR (normally assets/textures)\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& def : pl::textures::catalogue()) {
    const std::string path = dir + "/" + std::string(def.file);
    const std::string png = pl::textures::encodePng(def.paint());
    // Binary mode keeps newline translation from corrupting the PNG bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failed open also shows up here, because it sets the stream's fail state.
    if (!out) {
      std::fprintf(stderr, "%s: cannot write (does the folder exist?)\n", path.c_str());
      return 1;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), png.size());
  }
  return 0;
}
