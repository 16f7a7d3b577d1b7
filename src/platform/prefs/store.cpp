/*
 * Keeps typed preference values in a sorted map, loaded from a JSON file at construction and
 * written back by flush(). Loading streams the text through Reader, which fills the map directly;
 * a file that cannot be read or parsed is renamed aside and the map starts empty. Setters and
 * deletes set dirty_ only when the map really changes. For a store with a file, flush() serializes
 * the whole map and clears dirty_ only after the write succeeded, so a caller that flushes every
 * frame retries a failed save.
 */
#include "platform/prefs/store.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/log.h"
#include "platform/prefs/atomic_write.h"
#include "platform/prefs/file_system.h"

namespace pl::prefs {
namespace {

using Json = nlohmann::json;

// Streaming reader: accepts one flat object of ints, floats and strings and
// stops at the first thing that is not, naming the key. It never builds a
// tree, so deeply nested garbage costs nothing.
class Reader : public nlohmann::json_sax<Json> {
 public:
  explicit Reader(Values& out) : out_(out) {}

  bool null() override { return wrongType("null"); }
  bool boolean(bool) override { return wrongType("true/false"); }
  bool number_integer(number_integer_t v) override { return putInt(static_cast<long double>(v), v); }
  bool number_unsigned(number_unsigned_t v) override {
    // Capped before the cast, since a value above the signed 64-bit range would not fit. For
    // 3000000000, v becomes 2147483647 while exact keeps 3000000000, so putInt() still warns.
    return putInt(static_cast<long double>(v), v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())
                                                  ? std::numeric_limits<int>::max()
                                                  : static_cast<number_integer_t>(v));
  }
  bool number_float(number_float_t v, const string_t&) override {
    if (!inMember()) return notAnObject();
    constexpr double top = std::numeric_limits<float>::max();
    float f = 0.0f;
    if (std::isnan(v)) {
      f = 0.0f;
    } else if (v > top || v < -top) {
      // Shortest text for the largest float reads back a little above it;
      // only what would not round to it is out of range.
      if (std::abs(v) >= std::ldexp(1.0, 128) - std::ldexp(1.0, 103)) clampNote("float");
      // The limit above, 2^128 - 2^103, is halfway between the largest float, 2^128 - 2^104, and
      // 2^128. So 3.4028235e38 becomes the largest float silently, while 1e39 gets there with a
      // warning.
      f = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    } else {
      f = static_cast<float>(v);
    }
    // A key that occurs twice keeps its last value, whatever type the first had.
    out_[key_] = f;
    return true;
  }
  bool string(string_t& v) override {
    if (!inMember()) return notAnObject();
    out_[key_] = std::move(v);
    return true;
  }
  bool binary(binary_t&) override { return wrongType("binary data"); }
  bool start_object(std::size_t) override {
    // Only the root object passes; a nested one returns false and ends the parse, so depth_ never
    // exceeds 1 and end_object() can simply reset it.
    if (depth_ == 0 && !seenRoot_) {
      depth_ = 1;
      seenRoot_ = true;
      return true;
    }
    return depth_ == 0 ? notAnObject() : wrongType("an object");
  }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override { return depth_ == 0 ? notAnObject() : wrongType("an array"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (error_.empty()) error_ = std::string("invalid JSON: ") + e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // False for a document that is a bare value such as 42, whose callback arrives with no object
  // open.
  bool inMember() const { return depth_ == 1; }
  bool notAnObject() {
    error_ = "the document is not a JSON object of keys and values";
    return false;
  }
  bool wrongType(const char* what) {
    if (!inMember()) return notAnObject();
    error_ = "key \"" + key_ + "\" holds " + what + "; expected an integer, a number or a string";
    return false;
  }
  void clampNote(const char* type) {
    pl::log::warn("prefs: key \"", key_, "\" is out of the ", type, " range; clamped");
  }
  bool putInt(long double exact, number_integer_t v) {
    if (!inMember()) return notAnObject();
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // The warning is judged on exact, because v may already have been capped by number_unsigned().
    if (exact < lo || exact > hi) clampNote("32-bit integer");
    out_[key_] = v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
    return true;
  }

  Values& out_;
  std::string key_;
  std::string error_;
  int depth_ = 0;
  bool seenRoot_ = false;
};

// Shortest decimal text that reads back as the same float, then as a double,
// so that 0.1f is written "0.1" and not "0.10000000149011612".
double floatForJson(float f) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = 0.0;
  std::from_chars(buf, end, d);
  return d;
}

template <class T> const T* find(const Values& values, std::string_view key) {
  auto it = values.find(key);
  // get_if() gives nullptr for another type, so a key holding the int 3 looks missing to
  // getFloat(), which returns its fallback; nothing is converted.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool parse(std::string_view text, Values& out, std::string& error) {
  out.clear();
  Reader reader(out);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& e) {
    error = std::string("invalid JSON: ") + e.what();
    return false;
  }
  if (!ok) {
    error = reader.error().empty() ? "invalid JSON" : reader.error();
    return false;
  }
  return true;
}

std::string serialize(const Values& values) {
  // Starts as an object so that an empty map is written as {}; a default Json is null, which
  // parse() rejects.
  Json doc = Json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // A whole float is dumped with its fraction, 2.0f as 2.0, so it reads back as a float and
      // not as an int.
      doc[key] = floatForJson(*f);
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  // Strings the game stored with broken UTF-8 are written with U+FFFD rather
  // than failing the whole write.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string resolveDefaultPath(const char* xdgDataHome, const char* home) {
  // The base-directory convention ignores relative values.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/pinlight/prefs.json";
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/pinlight/prefs.json";
  // Store takes an empty path to mean in memory.
  return {};
}

std::string defaultPath() { return resolveDefaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

Store::Store() = default;

Store::Store(std::string path, FileSystem* fs) : path_(std::move(path)), fs_(fs ? fs : &systemFileSystem()) {
  // Loading leaves dirty_ false, so the file is not rewritten until a value changes.
  if (!path_.empty()) load();
}

void Store::load() {
  std::string text;
  std::string error;
  switch (fs_->readFile(path_, text, error)) {
    case FileSystem::ReadResult::Missing:
      return;
    case FileSystem::ReadResult::Failed:
      setAside("it cannot be read (" + error + ")");
      return;
    case FileSystem::ReadResult::Ok:
      break;
  }
  if (!parse(text, values_, error)) {
    // Reader stores members as it meets them: for {"a":1,"b":null} the key a is already in the map
    // when b fails. Clearing avoids starting from half a file.
    values_.clear();
    setAside(error);
  }
}

void Store::setAside(const std::string& reason) {
  std::string aside;
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = path_ + ".corrupt-" + std::to_string(n);
    // Takes the first free number, so earlier copies are not overwritten: with .corrupt-1 present
    // the next is .corrupt-2.
    if (!fs_->exists(candidate)) {
      aside = std::move(candidate);
      break;
    }
  }
  // aside is still empty when all 9999 names are taken, and the move is then not tried.
  if (!aside.empty() && fs_->rename(path_, aside)) {
    setAsidePath_ = aside;
    pl::log::error("prefs: ", path_, ": ", reason, ". Moved it to ", aside,
                   " and started from default preferences; repair or delete that copy.");
  } else {
    pl::log::error("prefs: ", path_, ": ", reason, ". Could not move it aside (", fs_->lastError(),
                   "); started from default preferences and the next save replaces it.");
  }
}

int Store::getInt(std::string_view key, int fallback) const {
  const int* v = find<int>(values_, key);
  return v ? *v : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
  const float* v = find<float>(values_, key);
  return v ? *v : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
  const std::string* v = find<std::string>(values_, key);
  return v ? *v : std::string(fallback);
}

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::store(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    dirty_ = true;
    return;
  }
  // Floats compare by bits so that 0.0 and -0.0 both survive a save.
  bool same = it->second.index() == value.index();
  // A change of type counts as a change: int 1 replaced by float 1.0 marks the store dirty. An
  // equal value of the same type does not, so setting it every frame causes no write.
  if (same) {
    if (const float* f = std::get_if<float>(&value)) {
      same = std::signbit(*f) == std::signbit(std::get<float>(it->second)) && *f == std::get<float>(it->second);
    } else {
      same = it->second == value;
    }
  }
  if (!same) {
    it->second = std::move(value);
    dirty_ = true;
  }
}

void Store::setInt(std::string_view key, int value) { store(key, value); }

void Store::setFloat(std::string_view key, float value) {
  // The JSON library dumps a non-finite number as null, and parse() would then reject the whole
  // file at the next load.
  if (!std::isfinite(value)) {
    pl::log::warn("prefs: refused to store a non-finite float under key \"", key, "\"");
    return;
  }
  store(key, value);
}

void Store::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Store::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool Store::flush() {
  if (!dirty_) return true;
  if (inMemory()) {
    dirty_ = false;
    return true;
  }
  // dirty_ stays true on failure, so PrefsService::endFrame() tries again at the end of the next
  // frame.
  if (!writeFile()) return false;
  dirty_ = false;
  // Rearms the log line in writeFile() for the next run of failures.
  failing_ = false;
  return true;
}

bool Store::writeFile() {
  std::string step;
  if (writeFileAtomically(*fs_, path_, serialize(values_), step)) return true;
  // One log line per run of failures, not one per frame.
  if (!failing_) {
    pl::log::error("prefs: could not save ", path_, " (", step, ": ", fs_->lastError(),
                   "); the old file is kept and the change stays in memory.");
  }
  failing_ = true;
  return false;
}

}  // namespace pl::prefs
