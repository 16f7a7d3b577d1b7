// pl_sfx: writes every synthesised sound effect as a WAV file.
// Usage: pl_sfx [output folder]   (default assets/sounds)

#include <cstdio>
#include <filesystem>
#include <string>

#include "sounds.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: pl_sfx [output folder]   (default assets/sounds)\n");
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path dir = argc == 2 ? argv[1] : "assets/sounds";
  std::error_code ec;
  // Errors land in ec instead of being thrown, and ec is not read: a folder that could not be made
  // shows up below as a failed write.
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  for (const auto& def : pl::sfx::catalogue()) {
    const auto pcm = pl::sfx::render(def);
    const std::string path = (dir / (std::string(def.name) + ".wav")).string();
    std::string error;
    if (pl::sfx::writeFile(path, pl::sfx::encodeWav(pcm, pl::sfx::kSampleRate), error)) {
      // The length is counted from the rendered samples, so flipper_up prints 7938 / 44100 = 0.180
      // s.
      std::printf("%s  %.3f s\n", path.c_str(), static_cast<double>(pcm.size()) / pl::sfx::kSampleRate);
    } else {
      std::fprintf(stderr, "pl_sfx: cannot write %s: %s\n", path.c_str(), error.c_str());
      // One failed file does not stop the run. The exit code is 1 after such failures and 2 for
      // too many arguments.
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
