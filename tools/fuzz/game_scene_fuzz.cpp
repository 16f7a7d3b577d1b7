// Any bytes as a scene file, with every component of the game registered:
// the loader must refuse what is wrong, and whatever it accepts must play
// two seconds under the autoplayer without a crash, a hang or a NaN ball.
// Run with the dictionary of component and field names the build writes:
//   build-fuzz/fuzz_game_scene -dict=build-fuzz/game.dict tools/fuzz/corpus/game_scene

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pl::fuzz::playScene(std::string_view(reinterpret_cast<const char*>(data), size), 2.0);
  return 0;
}
