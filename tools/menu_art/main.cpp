// pl_menu_art ASSETS_DIR: writes every front-end picture of the catalogue as PNG.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "menu_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pl_menu_art ASSETS_DIR (normally assets)\n");
    return 2;
  }
  for (const auto& def : pl::menu_art::catalogue()) {
    const std::filesystem::path path = std::filesystem::path(argv[1]) / def.path;
    // Opening an output stream does not create missing folders, so this must come first.
    std::filesystem::create_directories(path.parent_path());
    const std::string png = pl::menu_art::encodePng(def.paint(def));
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failed open also leaves the stream in a failed state, so this one test after the write
    // covers both cases. Pictures written in earlier rounds stay on disk.
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      return 1;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), png.size());
  }
  return 0;
}
