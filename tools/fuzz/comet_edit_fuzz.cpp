// The shipped Comet table with some of its values replaced: the input is a
// list of edits, each three bytes (which value of the file, by order of
// appearance, and what to put there). Numbers get values that break things
// (0, negative, huge, tiny, the float limits), strings get names of objects,
// tags, keys and assets, or nothing. The edited table must validate or be
// refused, and play three seconds under the autoplayer without a crash, a
// hang or a NaN ball.
//   build-fuzz/fuzz_comet_edit tools/fuzz/corpus/comet_edit

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_harness.h"

namespace {

struct Token {
  std::size_t begin, end;  // the value's characters
  bool string;
};

// Number and string values of a JSON text, in order (keys left out).
std::vector<Token> valuesOf(const std::string& s) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
      std::size_t k = j + 1;
      while (k < s.size() && (s[k] == ' ' || s[k] == '\n')) ++k;
      if (k >= s.size() || s[k] != ':') out.push_back({i, j + 1, true});
      i = j + 1;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t j = i + 1;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == 'e' ||
                              s[j] == 'E' || s[j] == '-' || s[j] == '+'))
        ++j;
      out.push_back({i, j, false});
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

const std::string& comet() {
  static const std::string text = [] {
    std::ifstream in(PL_ASSETS_DIR "/scenes/Table_Comet.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}

const char* const kNumbers[] = {"0", "-1", "1", "-0.001", "1e-7", "1e38", "-1e38", "3.4e38", "1e-38", "65536",
                                "-65536", "0.5", "2", "100", "1e30", "-2147483648", "2147483647", "7"};
const char* const kStrings[] = {"\"\"", "\"Ball\"", "\"Manager_Game\"", "\"Flipper\"", "\"Plunger_Spawn\"",
                                "\"Table/Drain\"", "\"left shift\"", "\"lefty shift\"", "\"sounds/none.wav\"",
                                "\"textures/playfield.png\"", "\"Missions\"", "\"<color=#FF0000>\"", "\"%s%n\"",
                                "\"return\"", "\"Untagged\""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<Token> values = valuesOf(comet());
  if (values.empty() || size < 3) return 0;
  // Edits apply from the end of the file backwards so earlier offsets stay valid.
  struct Edit {
    std::size_t token;
    const char* value;
  };
  std::vector<Edit> edits;
  for (std::size_t i = 0; i + 2 < size && edits.size() < 16; i += 3) {
    const std::size_t t = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % values.size();
    const Token& tok = values[t];
    const char* v = tok.string ? kStrings[data[i + 2] % std::size(kStrings)] : kNumbers[data[i + 2] % std::size(kNumbers)];
    edits.push_back({t, v});
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.token > b.token; });
  std::string text = comet();
  std::size_t last = values.size();
  for (const Edit& e : edits) {
    if (e.token == last) continue;
    last = e.token;
    text.replace(values[e.token].begin, values[e.token].end - values[e.token].begin, e.value);
  }
  pl::fuzz::playScene(text, 3.0);
  return 0;
}
