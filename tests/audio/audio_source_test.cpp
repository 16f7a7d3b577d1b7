/*
 * Runs AudioSource components inside a loaded scene: a clip named in the scene's JSON starts, ends
 * and is silenced with its object, and a missing file is reported with its place in the JSON.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "support/scene_fixture.h"

using namespace pl;

namespace {

class AudioSources : public pl::test::SceneFixture {};

TEST_F(AudioSources, SceneClipsLoadAndPlayThroughTheEngineMixer) {
  load(R"({"objects": [{"name": "Flipper", "components": [
      {"type": "AudioSource", "clip": "sounds/flipper_up.wav", "volume": 0.5, "playOnAwake": true}]}]})");
  auto* src = object("Flipper").getComponent<audio::AudioSource>();
  ASSERT_TRUE(src->clip);
  frames(1);
  EXPECT_TRUE(src->isPlaying());
  // One-shots overlap and count as playing; the clip ends by itself.
  src->playOneShot(src->clip, 0.5f);
  // The one-shot started last, so its full length plus a tenth of a second outlasts both sounds.
  stepSeconds(src->clip->duration() + 0.1);
  EXPECT_FALSE(src->isPlaying());
  // A deactivated object stops its sounds.
  src->play();
  // No frame runs before the check: deactivating has to stop the sound at once.
  object("Flipper").setActive(false);
  EXPECT_FALSE(src->isPlaying());
  audio::audioOf(engine_).setListenerVolume(0.25f);
  EXPECT_EQ(audio::audioOf(engine_).listenerVolume(), 0.25f);
}

TEST_F(AudioSources, AMissingClipIsAReportedFault) {
  auto faults = faultsOf(R"({"objects": [{"name": "A", "components": [
      {"type": "AudioSource", "clip": "sounds/nope.wav"}]}]})");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].jsonPath, "/objects/0/components/0/clip");
  EXPECT_NE(faults[0].message.find("no such file"), std::string::npos);
}

}  // namespace
