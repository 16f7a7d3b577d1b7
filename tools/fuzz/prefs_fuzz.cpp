// Feeds arbitrary bytes to the preferences parser. Whatever it accepts must
// serialize and parse back to the same values and the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/prefs/store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Clamping warnings would flood the output.
  pl::log::setLevel(pl::log::Level::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pl::prefs::Values values;
  std::string error;
  if (!pl::prefs::parse(text, values, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = pl::prefs::serialize(values);
  pl::prefs::Values back;
  if (!pl::prefs::parse(written, back, error)) std::abort();
  if (back != values) std::abort();
  if (pl::prefs::serialize(back) != written) std::abort();
  return 0;
}
