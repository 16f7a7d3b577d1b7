/*
 * Tests the generated sound effects at three levels: the catalogue's names, the samples render()
 * returns, and the WAV bytes encodeWav() wraps around them. The last test joins the levels to disk
 * by rendering and encoding each entry again and comparing it with the committed file of that
 * name. The two small readers below decode little-endian fields from a byte string, for both the
 * header test and the file comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "sounds.h"

namespace pl::sfx {
namespace {

// Builds the value from the highest byte down, so the bytes 44 AC 00 00 give 0xAC44, or 44100,
// whatever the host's byte order. The cast to unsigned char keeps bytes from 0x80 up from
// sign-extending over the rest. The caller must know that at + 3 lies inside the string.
std::uint32_t readU32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return v;
}
// The result is unsigned, so sample readers cast it to int16_t: bytes 18 FC give 64536, which
// becomes -1000.
std::uint16_t readU16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Whole sets are compared, so a missing sound fails as well as an extra one, and a new sound has
// to be added to this list too.
TEST(Sfx, CatalogueHasEveryGameSoundWithSnakeCaseNames) {
  const std::set<std::string> expected = {
      "flipper_up",    "flipper_down",  "plunger_pull", "plunger_kick", "ball_roll",    "ball_lost",   "bonus",
      "new_ball",      "bumper_hit",    "slingshot_hit", "target_hit",  "rollover",     "spinner_tick", "kickout_hole",
      "coin_insert",   "extra_ball",    "tilt_warning", "game_over",    "lcd_blip",     "menu_click",
      "rail_hit",      "rubber_hit",    "target_drop",  "mission_step", "mission_start", "mission_complete",
      "mission_fail", "menu_music"};
  std::set<std::string> names;
  for (const auto& def : catalogue()) {
    // The set would swallow a duplicate silently, so the result of insert is checked as well.
    EXPECT_TRUE(names.insert(std::string(def.name)).second) << "duplicate " << def.name;
    EXPECT_TRUE(std::all_of(def.name.begin(), def.name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
        << def.name;
  }
  EXPECT_EQ(names, expected);
}

TEST(Sfx, EverySoundHasItsLengthAFullLevelAndNoClipping) {
  for (const auto& def : catalogue()) {
    SCOPED_TRACE(std::string(def.name));
    const auto pcm = render(def);
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(def.seconds * kSampleRate)));
    EXPECT_GE(def.seconds, 0.02);
    EXPECT_LE(def.seconds, def.name == "menu_music" ? 8.0 : 2.0) << "effects are short; only the music loop is long";
    int peak = 0;
    double sum = 0;
    for (std::int16_t s : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    EXPECT_LT(peak, 32000) << "clipped or no headroom";
    EXPECT_GE(peak, 0.45 * 32767) << "too quiet";
    // The peak follows the level: 0.5 expects 16383.5, so 16383 and 16384 both pass. With the two
    // bounds above, a level must lie between about 0.45 and 0.976.
    EXPECT_NEAR(peak, def.level * 32767, 1.0);
    EXPECT_LT(std::abs(sum / static_cast<double>(pcm.size())), 0.05 * 32767) << "DC offset";
    if (!def.loop) {
      // One-shots start and end at silence: no click when they start or stop.
      EXPECT_EQ(pcm.front(), 0);
      EXPECT_EQ(pcm.back(), 0);
    }
  }
}

TEST(Sfx, RollLoopJoinsItsStartWithoutAStep) {
  const auto it = std::find_if(catalogue().begin(), catalogue().end(), [](const SoundDef& d) { return d.name == "ball_roll"; });
  ASSERT_NE(it, catalogue().end());
  ASSERT_TRUE(it->loop);
  const auto pcm = render(*it);
  ASSERT_GT(pcm.size(), 3u);
  // Indices wrap round, as playback of a loop does. The helpers below add n first so that i - 1
  // cannot underflow at i = 0, where step compares sample 0 with the last one.
  const auto at = [&](std::size_t i) { return static_cast<double>(pcm[i % pcm.size()]); };
  const std::size_t n = pcm.size();
  // Value step and slope change at sample i (between i-1, i and i+1).
  const auto step = [&](std::size_t i) { return std::abs(at(i + n) - at(i + n - 1)); };
  // The second difference: samples 0, 10, 20 give 0, while 0, 10, 0 give 20.
  const auto bend = [&](std::size_t i) { return std::abs(at(i + n + 1) - 2 * at(i + n) + at(i + n - 1)); };
  double stepSq = 0, bendSq = 0;
  // Samples 0 and n - 1 are left out so that a click at the seam cannot raise the typical value it
  // is measured against. That leaves n - 2 terms, which the size check above keeps from being
  // zero.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    stepSq += step(i) * step(i);
    bendSq += bend(i) * bend(i);
  }
  const double stepRms = std::sqrt(stepSq / static_cast<double>(n - 2));
  const double bendRms = std::sqrt(bendSq / static_cast<double>(n - 2));
  // Across the seam (sample 0 after sample n-1) the wave moves like it does
  // anywhere inside; a click would stand far above the typical change.
  EXPECT_LE(step(0), 3.0 * stepRms);
  EXPECT_LE(bend(0), 4.0 * bendRms);
  // The bend at the last sample also reads sample 0, so it belongs to the seam.
  EXPECT_LE(bend(n - 1), 4.0 * bendRms);
  // A low rumble moves little from one sample to the next.
  EXPECT_LT(stepRms, 0.01 * 32767) << "not a low rumble";
}

TEST(Sfx, WavHeaderDescribesMono16BitPcm) {
  const std::vector<std::int16_t> pcm = {0, 1000, -1000, 32767, -32768};
  const std::string b = encodeWav(pcm, kSampleRate);
  ASSERT_EQ(b.size(), 44u + 2 * pcm.size());
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  // The size field does not count its own four bytes or the four before it: five samples make 54
  // bytes, so it holds 46.
  EXPECT_EQ(readU32(b, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(readU32(b, 16), 16u);
  EXPECT_EQ(readU16(b, 20), 1);  // PCM
  EXPECT_EQ(readU16(b, 22), 1);  // mono
  EXPECT_EQ(readU32(b, 24), 44100u);
  // Bytes per second: 44100 samples of 2 bytes on one channel.
  EXPECT_EQ(readU32(b, 28), 88200u);
  EXPECT_EQ(readU16(b, 32), 2);
  EXPECT_EQ(readU16(b, 34), 16);
  EXPECT_EQ(b.substr(36, 4), "data");
  EXPECT_EQ(readU32(b, 40), 2 * pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(static_cast<std::int16_t>(readU16(b, 44 + 2 * i)), pcm[i]);
}

// The committed files are what the generator makes now (within one step of
// rounding, which may differ between optimisation levels).
TEST(Sfx, CommittedSoundsMatchTheGenerator) {
  for (const auto& def : catalogue()) {
    SCOPED_TRACE(std::string(def.name));
    std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/sounds/" + std::string(def.name) + ".wav", std::ios::binary);
    ASSERT_TRUE(in) << "missing; regenerate with pl_sfx (tools/sfx/README.md)";
    std::stringstream file;
    file << in.rdbuf();
    const std::string expected = encodeWav(render(def), kSampleRate);
    const std::string got = file.str();
    // Equal sizes let the loop below index both strings with the same i. The header must match
    // exactly; the one-step tolerance is for samples alone.
    ASSERT_EQ(got.size(), expected.size()) << "stale; regenerate with pl_sfx";
    ASSERT_EQ(got.substr(0, 44), expected.substr(0, 44));
    int worst = 0;
    for (std::size_t i = 44; i + 1 < got.size(); i += 2)
      worst = std::max(worst, std::abs(static_cast<std::int16_t>(readU16(got, i)) - static_cast<std::int16_t>(readU16(expected, i))));
    EXPECT_LE(worst, 1) << "stale; regenerate with pl_sfx";
  }
}

}  // namespace
}  // namespace pl::sfx
