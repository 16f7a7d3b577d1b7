#pragma once
// The game's synthesised sound effects: each one a short deterministic
// function of time, rendered to 16-bit mono PCM at 44100 Hz.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pl::sfx {

/// Samples per second of every sound.
constexpr int kSampleRate = 44100;

/// One sound of the catalogue.
struct SoundDef {
  std::string_view name;  ///< snake_case; the file is assets/sounds/<name>.wav
  bool loop;              ///< true when the end joins the start (played as a looping clip)
  double seconds;         ///< nominal length
  double level;           ///< peak level after normalisation, 0..1 of full scale
  void (*synth)(std::vector<double>& out);  ///< fills a buffer already sized to `seconds`
};

/// Every sound, in a fixed order.
const std::vector<SoundDef>& catalogue();
/// Renders one sound: synthesis, fades (one-shots only), peak normalisation, 16-bit rounding.
std::vector<std::int16_t> render(const SoundDef& def);
/// The bytes of a RIFF/WAVE file: PCM, 16-bit, mono.
std::string encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);
/// Writes `bytes` to `path`; false (with the reason in `error`) when it cannot.
bool writeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace pl::sfx
