/*
 * Exercises a typed key-value store: reads and writes, the JSON round trip, and what happens when
 * saving or loading fails. The file-backed tests open a Store on a path, change it and flush it,
 * then open a second Store on the same files to see what was really persisted. The dirty flag and
 * the count of file opens show whether a write was needed. Armed faults cut a save short at a
 * chosen step, and LogCapture collects the messages.
 */
#include "platform/prefs/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/engine/log.h"
#include "prefs/memory_file_system.h"

namespace pl::prefs {
namespace {

using testing::MemoryFileSystem;

constexpr const char* kPath = "/data/pinlight/prefs.json";

// Captures log lines for the lifetime of the object.
struct LogCapture {
  // The lambda captures nothing and gets the object back through the user pointer, so a capture
  // has to stay at one address until its destructor has removed the sink.
  LogCapture() {
    pl::log::setSink([](pl::log::Level, std::string_view line, void* user) {
      static_cast<LogCapture*>(user)->lines.emplace_back(line);
    }, this);
  }
  // Unregisters before `lines` is destroyed; a message logged later would otherwise go through a
  // dangling pointer.
  ~LogCapture() { pl::log::setSink(nullptr, nullptr); }
  std::string all() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::vector<std::string> lines;
};

// Stores thirteen entries that are easy to lose in text: the integer limits, negative zero, the
// smallest denormal, a whole-number float, and keys and strings that are empty or need escaping.
// expectAllTypes() checks the same set and its size, so the two change together.
void fillAllTypes(Store& s) {
  s.setInt("BestScore", 1234567);
  s.setInt("Min", std::numeric_limits<int>::min());
  s.setInt("Max", std::numeric_limits<int>::max());
  s.setInt("Zero", 0);
  s.setFloat("Tenth", 0.1f);
  s.setFloat("NegZero", -0.0f);
  s.setFloat("Big", std::numeric_limits<float>::max());
  s.setFloat("Tiny", std::numeric_limits<float>::denorm_min());
  s.setFloat("Whole", 3.0f);
  s.setString("SoundIs", "Enabled");
  s.setString("Empty", "");
  s.setString("Quoted \"key\"\n", "line\nbreak \"q\" \\ \t é ☃");
  s.setString("", "empty key");
}

void expectAllTypes(const Store& s) {
  EXPECT_EQ(s.getInt("BestScore"), 1234567);
  EXPECT_EQ(s.getInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.getInt("Max"), std::numeric_limits<int>::max());
  EXPECT_TRUE(s.hasKey("Zero"));
  EXPECT_EQ(s.getFloat("Tenth"), 0.1f);
  // Negative zero compares equal to zero, so the sign bit is tested instead. The default of 1.0f
  // has that bit clear, which makes a missing key fail here too.
  EXPECT_TRUE(std::signbit(s.getFloat("NegZero", 1.0f)));
  EXPECT_EQ(s.getFloat("Big"), std::numeric_limits<float>::max());
  EXPECT_EQ(s.getFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(s.getFloat("Whole"), 3.0f);
  EXPECT_EQ(s.getInt("Whole", -1), -1) << "a float that happens to be whole stays a float";
  EXPECT_EQ(s.getString("SoundIs"), "Enabled");
  EXPECT_TRUE(s.hasKey("Empty"));
  EXPECT_EQ(s.getString("Quoted \"key\"\n"), "line\nbreak \"q\" \\ \t é ☃");
  EXPECT_EQ(s.getString(""), "empty key");
  EXPECT_EQ(s.values().size(), 13u);
}

TEST(PrefsStore, RoundTripsEveryTypeThroughARealFile) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "pinlight_prefs_roundtrip";
  std::filesystem::remove_all(dir);
  // Neither directory exists after the remove_all(), so saving works only if the store creates the
  // missing parents itself.
  const std::string path = (dir / "nested" / "prefs.json").string();
  {
    Store s(path);
    EXPECT_TRUE(s.values().empty());
    fillAllTypes(s);
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
  }
  LogCapture log;
  Store again(path);
  EXPECT_TRUE(again.setAsidePath().empty());
  EXPECT_TRUE(log.lines.empty()) << log.all();
  expectAllTypes(again);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"Tenth\": 0.1"), std::string::npos) << "floats are written in their shortest form";
  std::filesystem::remove_all(dir);
}

TEST(PrefsStore, RoundTripsThroughTheParserAlone) {
  Store s;
  fillAllTypes(s);
  Values back;
  std::string error;
  ASSERT_TRUE(parse(serialize(s.values()), back, error)) << error;
  EXPECT_EQ(back.size(), s.values().size());
  for (const auto& [k, v] : s.values()) {
    ASSERT_TRUE(back.count(k)) << k;
    // index() tells which type a value holds. "Whole" is the delicate one: 3.0f has to come back
    // as a float, not as the integer 3. The values themselves are compared in the real-file test.
    EXPECT_EQ(back.at(k).index(), v.index()) << k;
  }
}

TEST(PrefsStore, MissingKeysAndOtherTypesReadAsTheDefault) {
  Store s;
  s.setInt("i", 7);
  s.setFloat("f", 2.5f);
  s.setString("s", "Unlocked");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"missing", 0, 0.0f, ""},
      {"i", 7, 0.0f, ""},
      {"f", 0, 2.5f, ""},
      {"s", 0, 0.0f, "Unlocked"},
  };
  // Reads each key through all three getters. Nothing is converted: the integer 7 under "i" reads
  // as 0.0f through getFloat() and as an empty string through getString().
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getInt(c.key), c.asInt);
    EXPECT_EQ(s.getFloat(c.key), c.asFloat);
    EXPECT_EQ(s.getString(c.key), c.asString);
  }
  EXPECT_FALSE(s.hasKey("missing"));
  EXPECT_EQ(s.getInt("missing", 5), 5);
  EXPECT_EQ(s.getInt("s", 5), 5);
  EXPECT_EQ(s.getString("i", "x"), "x");
  s.setString("i", "now a string");
  EXPECT_EQ(s.getInt("i"), 0);
  EXPECT_EQ(s.getString("i"), "now a string");
}

TEST(PrefsStore, DeleteKeyAndDeleteAll) {
  Store s;
  s.setInt("a", 1);
  s.setString("b", "x");
  // Flushing clears the dirty flag, so the checks below show what the deletions alone do to it.
  ASSERT_TRUE(s.flush());
  s.deleteKey("missing");
  EXPECT_FALSE(s.dirty());
  s.deleteKey("a");
  EXPECT_TRUE(s.dirty());
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getInt("a"), 0);
  EXPECT_TRUE(s.hasKey("b"));
  s.deleteAll();
  EXPECT_TRUE(s.values().empty());
}

TEST(PrefsStore, NonFiniteFloatsAreRefused) {
  LogCapture log;
  Store s;
  s.setFloat("f", 1.0f);
  // Saved first, so a refused value that still marked the store dirty would be noticed.
  ASSERT_TRUE(s.flush());
  s.setFloat("f", std::numeric_limits<float>::infinity());
  s.setFloat("f", std::nanf(""));
  EXPECT_EQ(s.getFloat("f"), 1.0f);
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(PrefsStore, WritesOnlyWhenSomethingChanged) {
  MemoryFileSystem fs;
  Store s(kPath, &fs);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(fs.opens(), 0) << "nothing to write for a fresh store";
  s.setInt("a", 1);
  s.setFloat("f", 0.5f);
  s.setString("s", "x");
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(fs.opens(), 1) << "several changes in one frame are one write";
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(fs.opens(), 1);
  // Storing what is already there, or deleting what is not, changes nothing.
  s.setInt("a", 1);
  s.setFloat("f", 0.5f);
  s.setString("s", "x");
  s.deleteKey("nothing");
  EXPECT_FALSE(s.dirty());
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(fs.opens(), 1);
  // A different type or sign is a change.
  s.setFloat("a", 1.0f);
  EXPECT_TRUE(s.dirty());
  ASSERT_TRUE(s.flush());
  s.setFloat("f", 0.5f);
  s.setFloat("z", 0.0f);
  ASSERT_TRUE(s.flush());
  // 0.0f == -0.0f is true, so a plain equality test would miss this change and never write the
  // sign.
  s.setFloat("z", -0.0f);
  EXPECT_TRUE(s.dirty());
  ASSERT_TRUE(s.flush());
  // Four writes in total: the first save, "a" turning from integer to float, the new key "z", and
  // the sign of "z". Setting "f" to 0.5f again added none.
  EXPECT_EQ(fs.opens(), 4);
}

TEST(PrefsStore, InMemoryStoreNeverTouchesAFile) {
  Store s;
  EXPECT_TRUE(s.inMemory());
  s.setInt("a", 1);
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(s.getInt("a"), 1);
}

// Every mutating step of a save, with each kind of interruption: the step
// fails and the game goes on; the process dies there; the power goes there.
// A store opened afterwards reads exactly the old or exactly the new values.
TEST(PrefsStore, AnInterruptedSaveLeavesTheOldOrTheNewFile) {
  const Values oldValues{{"BestScore", 100}, {"SoundIs", std::string("Enabled")}, {"f", 0.25f}};
  auto change = [](Store& s) {
    s.setInt("BestScore", 250);
    s.setString("SoundIs", "Muted");
    s.deleteKey("f");
    s.setString("Table_Lock", "Unlocked");
  };
  Values newValues;
  int steps = 0;
  {
    MemoryFileSystem fs;
    fs.put(kPath, serialize(oldValues));
    Store s(kPath, &fs);
    change(s);
    newValues = s.values();
    // A rehearsal without a fault. The number of calls read after the flush bounds the loop below,
    // which interrupts the same save at steps 0 to steps - 1.
    fs.arm(MemoryFileSystem::Fault::None, -1);
    ASSERT_TRUE(s.flush());
    steps = fs.calls();
    fs.powerLoss();
    EXPECT_EQ(Store(kPath, &fs).values(), newValues) << "a completed save survives a power loss";
  }
  // With a count near zero the loop below would run few cases or none, and the test would pass
  // without proving anything.
  ASSERT_GE(steps, 5);

  enum class Mode { Fail, Crash, PowerLoss };
  for (Mode mode : {Mode::Fail, Mode::Crash, Mode::PowerLoss}) {
    for (int at = 0; at < steps; ++at) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", interrupted at step " + std::to_string(at));
      LogCapture log;
      MemoryFileSystem fs;
      fs.put(kPath, serialize(oldValues));
      Store s(kPath, &fs);
      change(s);
      // Crash and PowerLoss arm the same fault. They differ in what follows: restart() for a
      // process that died, powerLoss() for a machine that did.
      fs.arm(mode == Mode::Fail ? MemoryFileSystem::Fault::Fail : MemoryFileSystem::Fault::Crash, at);
      EXPECT_FALSE(s.flush());
      // Staying dirty after a failed flush is what lets a later one retry; a cleared flag would
      // drop the change silently.
      EXPECT_TRUE(s.dirty());
      if (mode == Mode::PowerLoss) {
        fs.powerLoss();
      } else {
        fs.restart();
      }
      Store fresh(kPath, &fs);
      EXPECT_TRUE(fresh.setAsidePath().empty()) << log.all();
      // Which of the two it is depends on the step, but a mixture matches neither, such as
      // BestScore 250 beside SoundIs "Enabled".
      EXPECT_TRUE(fresh.values() == oldValues || fresh.values() == newValues);
      if (mode == Mode::Fail) {
        EXPECT_FALSE(log.lines.empty());
        // The game went on: the next save goes through.
        fs.arm(MemoryFileSystem::Fault::None, -1);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(Store(kPath, &fs).values(), newValues);
        EXPECT_FALSE(fs.exists(std::string(kPath) + ".tmp"));
      }
    }
  }
}

TEST(PrefsStore, AStaleTemporaryFileIsIgnored) {
  MemoryFileSystem fs;
  fs.put(kPath, "{\"a\": 1}");
  // The leftover is cut off and holds 2 where the real file holds 1, so reading it by mistake
  // would show. The save below also has to succeed with this file in the way.
  fs.put(std::string(kPath) + ".tmp", "{\"a\": 2, \"tru");
  Store s(kPath, &fs);
  EXPECT_EQ(s.getInt("a"), 1);
  s.setInt("a", 3);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(Store(kPath, &fs).getInt("a"), 3);
}

TEST(PrefsStore, AnUnreadableFileIsSetAsideAndTheGameStartsFromDefaults) {
  const struct Case {
    const char* name;
    // A std::string because the binary case contains null bytes; its explicit length of 18 keeps
    // them.
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"truncated", "{\"BestScore\": 12, \"SoundIs\": \"Ena"},
      {"truncated after a comma", "{\"BestScore\": 12,"},
      {"not an object: array", "[1, 2, 3]"},
      {"not an object: number", "42"},
      {"not an object: string", "\"Enabled\""},
      {"wrong type: bool", "{\"a\": 1, \"Term\": true}"},
      {"wrong type: null", "{\"Term\": null}"},
      {"wrong type: nested object", "{\"Term\": {\"x\": 1}}"},
      {"wrong type: array", "{\"Term\": [1]}"},
      {"trailing garbage", "{\"a\": 1} x"},
      {"two documents", "{\"a\": 1}{\"b\": 2}"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
      {"broken UTF-8", "{\"a\": \"\xc3\x28\"}"},
      {"deep nesting", std::string(100000, '[')},
      {"number beyond double", "{\"a\": 1e400}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    MemoryFileSystem fs;
    fs.put(kPath, c.bytes);
    Store s(kPath, &fs);
    // Nothing is salvaged from a rejected file: in the bool case "a": 1 is valid and comes first,
    // yet it is dropped along with "Term".
    EXPECT_TRUE(s.values().empty());
    const std::string aside = std::string(kPath) + ".corrupt-1";
    EXPECT_EQ(s.setAsidePath(), aside);
    ASSERT_NE(fs.contents(aside), nullptr);
    EXPECT_EQ(*fs.contents(aside), c.bytes) << "the file is kept, not rewritten";
    EXPECT_FALSE(fs.exists(kPath));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(kPath), std::string::npos);
    EXPECT_NE(log.lines[0].find(aside), std::string::npos);
    // The game plays on and saves a good file.
    s.setInt("BestScore", 5);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Store(kPath, &fs).getInt("BestScore"), 5);
  }
}

TEST(PrefsStore, SetAsideNeverOverwritesAnEarlierCopy) {
  MemoryFileSystem fs;
  // The first numbered name is taken, so the new copy has to move on to the next number.
  fs.put(std::string(kPath) + ".corrupt-1", "first");
  fs.put(kPath, "second");
  LogCapture log;
  Store s(kPath, &fs);
  EXPECT_EQ(s.setAsidePath(), std::string(kPath) + ".corrupt-2");
  EXPECT_EQ(*fs.contents(std::string(kPath) + ".corrupt-1"), "first");
  EXPECT_EQ(*fs.contents(std::string(kPath) + ".corrupt-2"), "second");
}

TEST(PrefsStore, AFileThatCannotBeOpenedIsSetAside) {
  MemoryFileSystem fs;
  // The content is valid JSON, so the failed open is the one reason left to set the file aside.
  fs.put(kPath, "{\"a\": 1}");
  fs.makeUnreadable(kPath);
  LogCapture log;
  Store s(kPath, &fs);
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.setAsidePath(), std::string(kPath) + ".corrupt-1");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Permission denied"), std::string::npos);
}

TEST(PrefsStore, OutOfRangeNumbersAreClampedNotFatal) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr float kTop = std::numeric_limits<float>::max();
  // Integers just past the int range clamp to the nearest limit: 2147483648 reads as 2147483647.
  // An integer literal too long for 64 bits becomes the largest float instead, as 1e39 does, and
  // 1e-50 is too small for a float and reads as 0.0f.
  const struct Case {
    const char* json;
    Value expected;
  } cases[] = {
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"18446744073709551615", kMax},
      {"-9223372036854775808", kMin},
      {"1000000000000000000000000000000000000000", kTop},
      {"1e39", kTop},
      {"-1e39", -kTop},
      {"1e-50", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    MemoryFileSystem fs;
    fs.put(kPath, std::string("{\"n\": ") + c.json + "}");
    Store s(kPath, &fs);
    EXPECT_TRUE(s.setAsidePath().empty()) << log.all();
    ASSERT_TRUE(s.hasKey("n"));
    // Compares the whole Value, so the type has to match as well as the number.
    EXPECT_EQ(s.values().at("n"), c.expected);
  }
}

TEST(PrefsStore, DefaultPathFollowsTheDataDirectoryConvention) {
  // An absolute XDG directory wins. When it is null, empty or relative, the path is built under
  // the home directory, and with no usable home either the result is an empty path, which the last
  // check shows gives an in-memory store.
  const struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/pinlight/prefs.json"},
      {nullptr, "/home/p", "/home/p/.local/share/pinlight/prefs.json"},
      {"", "/home/p", "/home/p/.local/share/pinlight/prefs.json"},
      {"relative/dir", "/home/p", "/home/p/.local/share/pinlight/prefs.json"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveDefaultPath(c.xdg, c.home), c.expected);
  EXPECT_TRUE(Store("", nullptr).inMemory());
}

}  // namespace
}  // namespace pl::prefs
