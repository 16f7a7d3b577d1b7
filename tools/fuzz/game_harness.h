#pragma once
// What the game fuzz targets share: a headless engine as `pinlight
// --headless --autoplay` makes it (null audio, input and renderer, the real
// assets folder, every component of the game registered), a scene from text
// played for a while by the built-in player, and the checks that must hold.

#include <cstdint>
#include <string_view>

namespace pl::fuzz {

/// Loads `text` as a scene; when it loads, runs the scene checks, then
/// `seconds` of fixed frames with the autoplayer at the keys. Aborts (a
/// finding) when a ball's position becomes NaN or infinite.
void playScene(std::string_view text, double seconds);

}  // namespace pl::fuzz
