/*
 * Checks the playback rules of sources and the mixer against a backend that needs no sound device,
 * with time moving only when a test calls update. Most of the state checks are tables of steps:
 * each step acts on a shared fixture, then the source's playing and paused flags and the mixer's
 * voice count are compared with the expected ones. The steps build on each other, so their order
 * matters. Other tests read the backend's own counters and start records, to confirm that what the
 * source and mixer report also reached the backend.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/null/null_backend.h"
#include "platform/audio/source.h"

namespace pl::audio {
namespace {

// A one-second clip (1000 frames at 1 kHz) and a short 0.2 s one.
ClipPtr makeClip(const char* name, int frames) {
  // At 1000 frames per second the frame count is the length in milliseconds, so 200 frames last
  // 0.2 s at pitch 1.
  return std::make_shared<const Clip>(name, 1, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 100));
}

// Member order matters: the mixer is built on the backend and the source on the mixer, and
// destruction runs in reverse, so the source goes while its mixer still exists.
struct MixerFixture : ::testing::Test {
  NullBackend backend;
  Mixer mixer{backend};
  Source source{mixer};
  ClipPtr second = makeClip("second", 1000);
  ClipPtr blip = makeClip("blip", 200);
  void SetUp() override { source.setClip(second); }
};

// One action and the state expected right after it. Paused voices still count in voices, so a
// paused source expects playing false but voices above 0.
struct Step {
  const char* what;
  std::function<void(MixerFixture&)> act;
  bool playing;
  bool paused;
  int voices;
};

// Steps run on the same fixture without a reset, so each starts from the state the previous one
// left. The trace names the failing step, and the EXPECT checks let later steps run on after a
// failure.
void runSteps(MixerFixture& f, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(f);
    EXPECT_EQ(f.source.isPlaying(), s.playing);
    EXPECT_EQ(f.source.isPaused(), s.paused);
    EXPECT_EQ(f.mixer.activeVoices(), s.voices);
  }
}

// Captures t by value, because the returned step runs after this call has ended.
auto advance(double t) {
  return [t](MixerFixture& f) { f.mixer.update(t); };
}

// The clip lasts 1 s. 0.5 s and 0.4 s of play leave 0.1 s, so the next 0.2 s ends it; the 5 s
// spent paused must not count.
TEST_F(MixerFixture, PlayPauseUnpauseStop) {
  runSteps(*this, {
                      {"new source is silent", [](MixerFixture&) {}, false, false, 0},
                      {"play", [](MixerFixture& f) { f.source.play(); }, true, false, 1},
                      {"half way", advance(0.5), true, false, 1},
                      {"pause", [](MixerFixture& f) { f.source.pause(); }, false, true, 1},
                      {"time does not move while paused", advance(5.0), false, true, 1},
                      {"unpause", [](MixerFixture& f) { f.source.unPause(); }, true, false, 1},
                      {"0.4 s left", advance(0.4), true, false, 1},
                      {"clip ends", advance(0.2), false, false, 0},
                      {"pause when silent does nothing", [](MixerFixture& f) { f.source.pause(); }, false, false, 0},
                      {"unpause when not paused does nothing", [](MixerFixture& f) { f.source.unPause(); }, false, false, 0},
                      {"play again", [](MixerFixture& f) { f.source.play(); }, true, false, 1},
                      {"stop", [](MixerFixture& f) { f.source.stop(); }, false, false, 0},
                      {"pause then stop clears the pause",
                       [](MixerFixture& f) {
                         f.source.play();
                         f.source.pause();
                         f.source.stop();
                       },
                       false, false, 0},
                  });
}

// Without the restart, 0.9 + 0.5 = 1.4 s would be past the end of the 1 s clip. After it, 0.5 s is
// still inside and a further 0.6 s ends it. The voice count stays at 1 because the restart
// replaces the main voice.
TEST_F(MixerFixture, PlayRestartsFromTheBeginning) {
  runSteps(*this, {
                      {"play", [](MixerFixture& f) { f.source.play(); }, true, false, 1},
                      {"near the end", advance(0.9), true, false, 1},
                      {"play restarts", [](MixerFixture& f) { f.source.play(); }, true, false, 1},
                      {"would have ended without the restart", advance(0.5), true, false, 1},
                      {"restarted clip ends", advance(0.6), false, false, 0},
                      {"play on a paused source restarts and resumes",
                       [](MixerFixture& f) {
                         f.source.play();
                         // 0.8 + 0.5 = 1.3 s would exceed the clip, so still playing afterwards
                         // shows that play began again from 0 and did not merely resume.
                         f.mixer.update(0.8);
                         f.source.pause();
                         f.source.play();
                         f.mixer.update(0.5);
                       },
                       true, false, 1},
                  });
}

TEST_F(MixerFixture, OneShotsOverlapAndCountAsPlaying) {
  runSteps(*this, {
                      {"one-shot without main clip", [](MixerFixture& f) { f.source.playOneShot(f.blip); }, true, false, 1},
                      {"second one-shot overlaps", [](MixerFixture& f) { f.source.playOneShot(f.blip, 0.5f); }, true, false, 2},
                      {"main clip joins them", [](MixerFixture& f) { f.source.play(); }, true, false, 3},
                      {"play does not cut one-shots", [](MixerFixture& f) { f.source.play(); }, true, false, 3},
                      {"pause holds all three", [](MixerFixture& f) { f.source.pause(); }, false, true, 3},
                      {"paused one-shots do not end", advance(1.0), false, true, 3},
                      {"unpause", [](MixerFixture& f) { f.source.unPause(); }, true, false, 3},
                      {"one-shots end after 0.2 s, main goes on", advance(0.25), true, false, 1},
                      {"a one-shot on a paused source resumes it",
                       [](MixerFixture& f) {
                         f.source.pause();
                         f.source.playOneShot(f.blip);
                       },
                       true, false, 2},
                      {"stop ends one-shots too", [](MixerFixture& f) { f.source.stop(); }, false, false, 0},
                      {"only one-shots playing, then they end",
                       [](MixerFixture& f) {
                         f.source.playOneShot(f.blip);
                         // Advancing by exactly the length of the one-shot must already end it.
                         f.mixer.update(0.2);
                       },
                       false, false, 0},
                  });
  // Four one-shots were started: two at the top, one on the paused source and one in the last
  // step. The two play calls bring the total to six, since a restart counts as another started
  // voice.
  EXPECT_EQ(backend.oneShotsStarted(), 4u);
  EXPECT_EQ(backend.voicesStarted(), 6u);
}

// Length is divided by pitch: 1 s at pitch 2 lasts 0.5 s, so the source still plays at 0.49 s and
// has ended at 0.51 s.
TEST_F(MixerFixture, PitchScalesDurationAndLoopNeverEnds) {
  source.setPitch(2.0f);
  source.play();
  mixer.update(0.49);
  EXPECT_TRUE(source.isPlaying());
  mixer.update(0.02);
  EXPECT_FALSE(source.isPlaying());

  source.setPitch(0.5f);
  source.playOneShot(blip);  // 0.2 s at half speed lasts 0.4 s
  mixer.update(0.39);
  EXPECT_TRUE(source.isPlaying());
  mixer.update(0.02);
  EXPECT_FALSE(source.isPlaying());

  source.setPitch(1.0f);
  source.setLoop(true);
  source.play();
  // Ten seconds is ten times the clip's length, so only looping can keep it playing.
  for (int i = 0; i < 100; ++i) mixer.update(0.1);
  EXPECT_TRUE(source.isPlaying());
  source.setLoop(false);  // applies to the voice already playing
  // Slightly more than one full clip length, so the end is reached wherever in the loop the voice
  // stood when looping was turned off.
  mixer.update(1.01);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(MixerFixture, VolumeAppliesToOneShotsAndListenerVolumeReachesTheBackend) {
  std::vector<NullBackend::Start> starts;
  // The observer holds a reference to starts, so the vector must outlive every sound started
  // below.
  backend.setStartObserver([&starts](const NullBackend::Start& s) { starts.push_back(s); });
  source.setVolume(0.5f);
  source.playOneShot(blip, 0.5f);
  source.play();
  mixer.setListenerVolume(0.0f);
  source.playOneShot(blip, 2.0f);
  ASSERT_EQ(starts.size(), 3u);
  // A one-shot's gain is the source volume times its own scale: 0.5 * 0.5 = 0.25 here and 0.5 * 2
  // = 1 for the third start. The main voice takes the source volume alone.
  EXPECT_FLOAT_EQ(starts[0].gain, 0.25f);
  EXPECT_TRUE(starts[0].oneShot);
  EXPECT_FLOAT_EQ(starts[1].gain, 0.5f);
  EXPECT_FALSE(starts[1].oneShot);
  EXPECT_EQ(starts[1].clip, second.get());
  // The listener volume is passed separately and not multiplied into the voice gain, which stays 1
  // while listenerGain is 0.
  EXPECT_FLOAT_EQ(starts[2].gain, 1.0f);
  EXPECT_FLOAT_EQ(starts[2].listenerGain, 0.0f);
  EXPECT_FLOAT_EQ(backend.listenerGain(), 0.0f);
  EXPECT_FLOAT_EQ(mixer.listenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(source.volume(), 0.5f);
  // A source volume above 1 is clamped to 1.
  source.setVolume(3.0f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
}

// Giving the source a different clip stops its main voice, so only the one-shot is left. A null
// clip does the same, and play without a clip then starts nothing.
TEST_F(MixerFixture, ClipChangeStopsTheMainVoiceOnly) {
  source.play();
  source.playOneShot(blip);
  source.setClip(blip);
  EXPECT_EQ(mixer.activeVoices(), 1);
  EXPECT_EQ(source.clip(), blip);
  source.setClip(blip);  // same clip: nothing stops
  source.play();
  source.setClip(blip);
  EXPECT_EQ(mixer.activeVoices(), 2);
  source.setClip(nullptr);
  source.play();
  EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(MixerFixture, ExcessOneShotsReplaceTheOldest) {
  // The oldest shots must be stopped in the backend too, not just dropped from the mixer's count,
  // so both counts are checked.
  for (int i = 0; i < Mixer::kMaxOneShots + 5; ++i) source.playOneShot(blip);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxOneShots);
  EXPECT_EQ(backend.voicesActive(), static_cast<std::uint32_t>(Mixer::kMaxOneShots));
}

// Covers the end of a source's life: its voices stop with it, and its id must stay invalid even
// after another source is created.
TEST(Mixer, DestroyedSourcesStopAndStaleIdsAreIgnored) {
  NullBackend backend(4);
  Mixer mixer(backend);
  ClipPtr clip = makeClip("c", 1000);
  SourceId stale;
  {
    Source s(mixer);
    s.setClip(clip);
    s.play();
    s.playOneShot(clip);
    stale = s.id();
    EXPECT_EQ(backend.voicesActive(), 2u);
  }
  EXPECT_EQ(backend.voicesActive(), 0u);
  EXPECT_FALSE(mixer.valid(stale));
  Source reused(mixer);
  EXPECT_NE(reused.id(), stale);
  // Calls with the id of a destroyed source must do nothing; in particular they must not start a
  // sound on the newer source.
  mixer.play(stale);
  mixer.setClip(stale, clip);
  EXPECT_FALSE(mixer.isPlaying(stale));
  EXPECT_EQ(mixer.activeVoices(), 0);

  // With the backend's 4 voices in use, further sounds are dropped, not queued.
  reused.setClip(clip);
  for (int i = 0; i < 6; ++i) reused.playOneShot(clip);
  EXPECT_EQ(backend.voicesActive(), 4u);
  EXPECT_TRUE(reused.isPlaying());

  // A default-constructed source has no mixer, so play must do nothing and isPlaying must report
  // false.
  Source empty;
  empty.play();
  EXPECT_FALSE(empty.isPlaying());
}

}  // namespace
}  // namespace pl::audio
