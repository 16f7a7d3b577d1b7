// Renders through OpenAL's loopback device (no sound card needed) and
// measures what came out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/wav_writer.h"
#include "platform/audio/mixer.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/audio/source.h"

namespace pl::audio {
namespace {

constexpr int kRate = 48000;

// SetUp uses ASSERT_TRUE, so a backend that fails to open ends the test before its body can
// dereference the pointer. Each test gets its own backend and therefore starts with nothing
// captured.
struct Loopback : ::testing::Test {
  std::unique_ptr<OpenAlBackend> backend;
  void SetUp() override {
    std::string error;
    backend = OpenAlBackend::openLoopback(kRate, 1, error);
    ASSERT_TRUE(backend) << error;
  }
  // Runs the mixer in 60 Hz frames for `seconds`.
  void run(Mixer& mixer, double seconds) {
    // Rounding keeps a product that lands just under a whole number from losing a frame: 0.1 s
    // gives 6 updates and 0.3 s gives 18.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) mixer.update(1.0 / 60);
  }
};

struct Measure {
  std::size_t first = 0, last = 0;
  int crossings = 0;
  float peak = 0;
};

// Peak covers the whole span, while first and last mark the outermost samples above the threshold.
// Silent or empty input leaves both at 0 with no crossings.
Measure measure(std::span<const float> s, float threshold = 0.01f) {
  Measure m;
  bool any = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    m.peak = std::max(m.peak, std::fabs(s[i]));
    if (std::fabs(s[i]) > threshold) {
      if (!any) m.first = i;
      any = true;
      m.last = i;
    }
  }
  // Sign changes are counted only inside the sounding stretch, so near-silent samples around it
  // cannot add any. A sample of exactly 0 counts as positive.
  for (std::size_t i = m.first + 1; any && i <= m.last; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++m.crossings;
  return m;
}

TEST_F(Loopback, PitchTwoHalvesTheLengthAndDoublesTheFrequency) {
  // 0.5 s of 441 Hz at 44.1 kHz, played at pitch 2: 0.25 s of 882 Hz.
  auto clip = std::make_shared<const Clip>("sine", 1, 44100, test::sine(441.0, 0.5, 44100));
  Mixer mixer(*backend);
  Source source(mixer);
  source.setClip(clip);
  source.setPitch(2.0f);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  run(mixer, 0.2);
  EXPECT_TRUE(source.isPlaying());
  run(mixer, 0.1);
  EXPECT_FALSE(source.isPlaying());
  run(mixer, 0.2);

  const Measure m = measure(backend->captured());
  // Both ends are included, hence the + 1. A sine changes sign twice per cycle, so about 441
  // crossings in 0.25 s give 441 / 2 / 0.25 = 882 Hz.
  const double seconds = static_cast<double>(m.last - m.first + 1) / kRate;
  const double hz = m.crossings / 2.0 / seconds;
  EXPECT_NEAR(seconds, 0.25, 0.25 * 0.01);
  EXPECT_NEAR(hz, 882.0, 882.0 * 0.01);
  EXPECT_GT(m.peak, 0.3f);
  EXPECT_LT(m.first, static_cast<std::size_t>(kRate / 100));  // starts within 10 ms of play()
}

TEST_F(Loopback, OverlappingOneShotsAddUpAndListenerVolumeSilences) {
  auto clip = std::make_shared<const Clip>("tone", 1, kRate, test::sine(300.0, 0.2, kRate, 0.4));
  Mixer mixer(*backend);
  Source source(mixer);
  source.playOneShot(clip, 0.5f);
  run(mixer, 0.3);
  const float single = measure(backend->captured()).peak;
  backend->clearCaptured();

  source.playOneShot(clip, 0.5f);
  source.playOneShot(clip, 0.5f);
  run(mixer, 0.3);
  const float doubled = measure(backend->captured()).peak;
  // Both shots start between the same two updates, so the sines are in phase and their peaks add.
  // Each peaks at 0.4 * 0.5 = 0.2 of full scale, which leaves the sum of 0.4 room below clipping.
  EXPECT_NEAR(doubled / single, 2.0f, 0.1f);
  backend->clearCaptured();

  mixer.setListenerVolume(0.0f);
  source.playOneShot(clip);
  run(mixer, 0.3);
  EXPECT_LT(measure(backend->captured()).peak, 1e-4f);
}

TEST_F(Loopback, PauseLeavesAGapAndResumesWhereItStopped) {
  auto clip = std::make_shared<const Clip>("tone", 1, kRate, test::sine(500.0, 0.3, kRate));
  Mixer mixer(*backend);
  Source source(mixer);
  source.setClip(clip);
  source.play();
  run(mixer, 0.1);
  source.pause();
  run(mixer, 0.2);
  source.unPause();
  run(mixer, 0.4);
  const std::span<const float> s = backend->captured();
  const Measure m = measure(s);
  // Sounding time is still the clip's 0.3 s, spread over 0.5 s with a silent middle.
  std::size_t loud = 0;
  // Each step is a block of 48 samples, or 1 ms. That is half a period of the 500 Hz tone, so a
  // sounding block holds a loud sample at whatever phase it starts, and zero crossings do not
  // count as silence.
  for (std::size_t i = m.first; i <= m.last; i += kRate / 1000) {
    float block = 0;
    for (std::size_t j = i; j < std::min(i + kRate / 1000, s.size()); ++j) block = std::max(block, std::fabs(s[j]));
    loud += block > 0.01f ? 1 : 0;
  }
  // 0.1 s played, 0.2 s paused and the remaining 0.2 s of the clip make 0.5 s from first to last
  // loud sample.
  EXPECT_NEAR(static_cast<double>(m.last - m.first) / kRate, 0.5, 0.02);
  EXPECT_NEAR(static_cast<double>(loud) / 1000.0, 0.3, 0.02);
}

}  // namespace
}  // namespace pl::audio
