// The audio manager's music and rewards, the reward pictures, the advert
// component that lives for the whole run, and a rewarded extra ball that the
// table collects at the next drain.

#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/image.h"
#include "services/AdDisplayer1.h"
#include "services/ManageAudio.h"
#include "services/ManageUI.h"

namespace {

// Checks ManageAudio, ManageUI and AdDisplayer1 by what they leave behind: preference keys, advert
// counts, the texture name on each reward picture and the state of the AudioSource. A test loads a
// scene from inline JSON, runs a frame so the components start, makes a request, and runs another
// frame so the advert can complete and the pictures catch up before anything is read. Preferences
// outlive a reload within a test, so a second load acts as a later launch. They are also how a
// reward passes from ManageAudio to Manager_Game in the table test.
const char* kRewardScene = R"({"objects": [
  {"name": "Audio", "components": [{"type": "AudioSource", "clip": "sounds/menu_music.wav", "loop": true, "volume": 0.6},
                                   {"type": "ManageAudio", "list_Sounds": ["sounds/menu_click.wav"]}]},
  {"name": "Pictures", "components": [{"type": "ManageUI", "UIMusic": "Button_Music"}]},
  {"name": "Button_Music", "components": [{"type": "Image"}]},
  {"name": "Button_ExtraBall", "components": [{"type": "Image"}]},
  {"name": "Button_ExtraLife", "components": [{"type": "Image"}]},
  {"name": "Button_Multiplier", "components": [{"type": "Image"}]},
  {"name": "Button_BallSaver", "components": [{"type": "Image"}]}]})";

class RewardsTest : public pl::test::FrontendFixture {
 protected:
  ManageAudio& audio() { return component<ManageAudio>("Audio"); }
  // Goes by the texture's name, and turns an Image without a texture into "(none)", so a failed
  // comparison prints something readable instead of following a null pointer.
  std::string picture(const char* button) {
    const pl::ui::Texture* t = component<pl::ui::Image>(button).texture.get();
    return t ? t->name() : "(none)";
  }
  // May be called again in the same test: the scene's components are created anew while
  // preferences and services stay. References taken from component() before a second call belong
  // to the old scene and must be fetched again.
  void open() {
    load(kRewardScene);
    frames(1);
  }
};

TEST_F(RewardsTest, ExtraLivesAndMultipliersFollowTheComponentsOwnLadder) {
  prefs().setInt("Extralife", 3);  // uncollected from an earlier session
  open();
  audio().ShowRewardedAdsExtraLife();
  frames(1);
  EXPECT_EQ(prefs().getInt("Extralife"), 1) << "replaced by this component's count, not increased";
  EXPECT_EQ(picture("Button_ExtraLife"), "Sprites/EXTRALIFEX2.png");
  audio().ShowRewardedAdsMultiplier();
  frames(1);
  EXPECT_EQ(prefs().getInt("Multiplier"), 2);
  EXPECT_EQ(prefs().getInt("Extralife"), 1) << "the multiplier's completion changes only Multiplier";
  // Four more completions take the value from 2 through 4, 6 and 8 to 10. Each request gets its
  // own frame, because one made before the previous advert completes would replace it.
  for (int i = 0; i < 4; ++i) {
    audio().ShowRewardedAdsMultiplier();
    frames(1);
  }
  EXPECT_EQ(prefs().getInt("Multiplier"), 10);
  audio().ShowRewardedAdsMultiplier();
  frames(1);
  // One extra-life advert and five multiplier adverts make 6; the sixth multiplier request leaves
  // the count where it was.
  EXPECT_EQ(ads().rewardedShown(), 6) << "refused at 10: no advert asked for";
  EXPECT_EQ(picture("Button_Multiplier"), "Sprites/OUT.png");
  // Writes 5 straight into the preference while the component's own count stands at 1, so the
  // refusal that follows shows that the ceiling is read from the store and not from that count.
  prefs().setInt("Extralife", 5);
  audio().ShowRewardedAdsExtraLife();
  EXPECT_EQ(ads().rewardedShown(), 6);
}

TEST_F(RewardsTest, ASkippedAdvertGrantsNothingNowOrWithTheNextOne) {
  open();
  // Has to be armed before the request it is meant for. It covers one advert, so the ball-saver
  // request further down completes normally.
  ads().skipNext(1);
  audio().ShowRewardedAdsExtraball();
  frames(1);
  EXPECT_FALSE(prefs().hasKey("ExtraBall"));
  // A handler still subscribed here would run when the ball-saver advert completes and would write
  // ExtraBall then.
  EXPECT_EQ(ads().subscriberCount(), 0u) << "the skip ends the request";
  audio().ShowRewardedAdsBallSaver();
  frames(1);
  EXPECT_EQ(prefs().getString("BallSaver"), "Enabled");
  EXPECT_FALSE(prefs().hasKey("ExtraBall")) << "the skipped extra ball is not granted by the next advert";

  // Two extra-life requests, the first skipped: the counter still counts it, so the second stores 2.
  ads().skipNext(1);
  audio().ShowRewardedAdsExtraLife();
  frames(1);
  audio().ShowRewardedAdsExtraLife();
  frames(1);
  EXPECT_EQ(prefs().getInt("Extralife"), 2);
}

TEST_F(RewardsTest, ANewRequestReplacesOneStillPending) {
  open();
  // No frame between the two: the first advert's completion has not come yet.
  audio().ShowRewardedAdsExtraball();
  audio().ShowRewardedAdsBallSaver();
  // Two frames leave room for the completions of both adverts, so a missing ExtraBall means its
  // handler was dropped and not that its completion is still to come.
  frames(2);
  EXPECT_EQ(prefs().getString("BallSaver"), "Enabled");
  EXPECT_FALSE(prefs().hasKey("ExtraBall")) << "one pending request at a time";
}

TEST_F(RewardsTest, WithoutAReadyAdvertTheButtonsShowOut) {
  open();
  // Swapped while the scene is running, so the pictures have to ask again whether an advert is
  // ready; one chosen only at the start would still name a reward. From here on ads() must not be
  // called in this test, since its static_cast holds only for InstantAdverts.
  services().setAdverts(std::make_unique<pl::services::NoAdverts>());
  audio().ShowRewardedAdsExtraball();
  frames(1);
  for (const char* b : {"Button_ExtraBall", "Button_ExtraLife", "Button_Multiplier", "Button_BallSaver"})
    EXPECT_EQ(picture(b), "Sprites/OUT.png") << b;
}

// Counted rewards are pictured one step ahead of the store: 4 lives stored shows X5, a multiplier
// of 6 shows X8. Rewards that are simply held or not held show OUT once they are held.
TEST_F(RewardsTest, PicturesNameWhatTheNextAdvertWouldBring) {
  open();
  EXPECT_EQ(picture("Button_ExtraBall"), "Sprites/EXTRABALL1.png");
  EXPECT_EQ(picture("Button_ExtraLife"), "Sprites/EXTRALIFEX1.png");
  EXPECT_EQ(picture("Button_Multiplier"), "Sprites/MULTIPLIERX2.png");
  EXPECT_EQ(picture("Button_BallSaver"), "Sprites/BALLSAVER1.png");
  // Set after open() because the start of the scene deletes a stored ExtraBall; set earlier, the
  // picture would stay at EXTRABALL1.
  prefs().setString("ExtraBall", "Enabled");
  prefs().setInt("Extralife", 4);
  prefs().setInt("Multiplier", 6);
  prefs().setString("BallSaver", "Enabled");
  // Nothing tells ManageUI about the new values, so one frame being enough means the pictures are
  // worked out from the preferences while the scene runs.
  frames(1);
  EXPECT_EQ(picture("Button_ExtraBall"), "Sprites/OUT.png");
  EXPECT_EQ(picture("Button_ExtraLife"), "Sprites/EXTRALIFEX5.png");
  EXPECT_EQ(picture("Button_Multiplier"), "Sprites/MULTIPLIERX8.png");
  EXPECT_EQ(picture("Button_BallSaver"), "Sprites/OUT.png");
  // ManageUI's start hid and destroyed the banner.
  EXPECT_EQ(ads().bannerState(), pl::services::BannerState::None);
  // In the first launch no banner had been shown, so the state stayed None. With one up before the
  // reload, the start has something to take down.
  ads().showBanner(pl::services::BannerPosition::Top);
  open();
  EXPECT_EQ(ads().bannerState(), pl::services::BannerState::Destroyed);
}

TEST_F(RewardsTest, StartDropsAnOldExtraBallAndTheMusicFollowsTheStoredChoice) {
  prefs().setString("ExtraBall", "Enabled");
  open();
  EXPECT_FALSE(prefs().hasKey("ExtraBall"));
  pl::audio::AudioSource& music = component<pl::audio::AudioSource>("Audio");
  EXPECT_TRUE(music.isPlaying()) << "no stored choice: the music plays";
  EXPECT_EQ(picture("Button_Music"), "Sprites/Music_On.png");
  // With no "SoundIs" key the first press stores "Enabled" and starts the music again.
  audio().audioMusic();
  EXPECT_EQ(prefs().getString("SoundIs"), "Enabled");
  EXPECT_TRUE(music.isPlaying());
  // With "Enabled" now stored, this press mutes. Starting from no key, it therefore takes two
  // presses to silence music that was already playing.
  audio().audioMusic();
  EXPECT_EQ(prefs().getString("SoundIs"), "Muted");
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(picture("Button_Music"), "Sprites/Music_Off.png");
  open();
  // Looked up again instead of using the reference named music, which belongs to the scene that
  // was just replaced.
  EXPECT_FALSE(component<pl::audio::AudioSource>("Audio").isPlaying());
  // The second toggle only flips the choice and the picture.
  component<ManageUI>("Pictures").audioMusicUI();
  EXPECT_EQ(prefs().getString("SoundIs"), "Enabled");
  EXPECT_FALSE(component<pl::audio::AudioSource>("Audio").isPlaying());
}

TEST_F(RewardsTest, FadesEndExactlyOnTheirLevelsAndNeverPassFullVolume) {
  open();
  pl::audio::AudioSource& music = component<pl::audio::AudioSource>("Audio");
  // The reference is the 0.6 given to the AudioSource in the scene, and it is the level a fade-in
  // climbs back to.
  EXPECT_FLOAT_EQ(audio().AudioRefVolume, 0.6f);
  audio().audioFadeOut();
  // The limit of 3600 frames keeps a fade that never stops the source from hanging the test; the
  // two checks after the loop would then fail instead.
  for (int i = 0; i < 60 * 60 && music.isPlaying(); ++i) frames(1);
  EXPECT_EQ(music.volume, 0.0f);
  EXPECT_FALSE(music.isPlaying());
  audio().audioFadeIn();
  EXPECT_TRUE(music.isPlaying());
  // The peak is followed frame by frame, because an overshoot that is pulled back at the end would
  // not show in the final volume.
  float highest = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    frames(1);
    highest = std::max(highest, music.volume);
  }
  // Compared exactly on purpose: a fade that only adds steps would end slightly off 0.6, so its
  // last step has to land on the reference itself.
  EXPECT_EQ(music.volume, 0.6f) << "ends on exactly the reference volume";
  EXPECT_LE(highest, 1.0f);
  // A reference above full volume: the fade still ends, at 1.
  audio().AudioRefVolume = 1.8f;
  music.setVolume(0);
  audio().audioFadeIn();
  for (int i = 0; i < 60 * 30; ++i) {
    frames(1);
    // ASSERT ends the test at the first overshoot, where EXPECT could report the same fault for up
    // to 1800 frames.
    ASSERT_LE(music.volume, 1.0f);
  }
  EXPECT_EQ(music.volume, 1.0f);
}

TEST_F(RewardsTest, SoundsByIndexIgnoreEntriesThatAreNotThere) {
  open();
  // The scene lists one clip, so 0 is the only valid index; 7 lies past the end and -1 before the
  // start. The calls return nothing to compare, so the test passes when all of them come back
  // without a crash or an exception.
  audio().PlayASound(0);
  audio().PlayASound(7);
  audio().PlayASound(-1);
  audio().PlayASoundFromAudioSource(0);
  SUCCEED();
}

// Builds its own engine because the leaderboard has to begin signed out, and that setting is
// handed over when Services is created.
TEST(LeaderboardButton, SignsInOnTheFirstPressAndShowsTheScreenOnTheNext) {
  pl::engine::EngineConfig c;
  c.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  c.fixedFrameTime = 1.0f / 60;
  pl::engine::Engine e(c);
  pl::services::ServicesConfig config;
  config.settings.leaderboardSignedIn = false;
  auto& services = e.emplaceService<pl::services::Services>(e, std::move(config));
  auto r = pl::engine::loadSceneFromText(e, R"({"objects": [{"name": "Audio", "components": [{"type": "ManageAudio"}]}]})",
                                         "t.json", "T");
  // Must come before the move below, since a failed load has no scene to give to the engine.
  ASSERT_TRUE(r.ok());
  e.setScene(std::move(r.scene));
  e.runFrame();
  ManageAudio& audio = *e.scene()->find("Audio")->getComponent<ManageAudio>();
  audio.ShowLeaderboard();
  EXPECT_TRUE(services.leaderboard().isInitialized());
  EXPECT_FALSE(services.leaderboard().showing()) << "nothing on the press that signs in";
  audio.ShowLeaderboard();
  EXPECT_TRUE(services.leaderboard().showing());
}

const char* kAdScene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdDisplayer1", "bannerAdPosition": 5}]},
                                      {"name": "Other"}]})";

TEST_F(RewardsTest, OneAdvertComponentLivesForTheRunAndLaterOnesGo) {
  load(kAdScene, "First");
  frames(1);
  // Held as a plain pointer across the second load, which works only because the object that owns
  // the component is carried over.
  AdDisplayer1* first = AdDisplayer1::Instance(engine_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ads().bannerState(), pl::services::BannerState::Shown);
  EXPECT_EQ(ads().bannerPosition(), pl::services::BannerPosition::Bottom) << "anything but Top is the bottom";
  load(kAdScene, "Second");
  frames(1);
  EXPECT_EQ(AdDisplayer1::Instance(engine_), first) << "the kept one stays";
  // The two untagged objects are the second scene's "Other" and the Ads object kept from the
  // first. A surviving second Ads object would make it 3, and losing "Other" or the kept one would
  // make it 1.
  EXPECT_EQ(scene().findAllWithTag("Untagged").size(), 2u) << "the scene's own Ads object went; the kept one came";
  EXPECT_EQ(&first->scene(), &scene());
}

TEST_F(RewardsTest, InterstitialWaitsItsDelayAndRewardedRequestsRaiseTheirNotifications) {
  load(kAdScene);
  frames(1);
  AdDisplayer1& a = *AdDisplayer1::Instance(engine_);
  // For 0 and -1 the advert is shown inside startRoutine itself, so both are counted before any
  // frame has run.
  a.startRoutine(a.ShowInterstitial(0));
  a.startRoutine(a.ShowInterstitial(-1));
  EXPECT_EQ(ads().interstitialsShown(), 2) << "no wait for 0 or a negative delay";
  a.startRoutine(a.ShowInterstitial(0.5f));
  // 0.4 seconds falls short of the 0.5 delay and the further 0.2 passes it at 0.6. Staying a tenth
  // away on both sides keeps frame rounding from deciding the result.
  stepSeconds(0.4);
  EXPECT_EQ(ads().interstitialsShown(), 2);
  stepSeconds(0.2);
  EXPECT_EQ(ads().interstitialsShown(), 3);

  int recovered = 0, coins = 0;
  AdDisplayer1::Shared& shared = AdDisplayer1::shared(engine_);
  shared.CompleteRewardedAdToRecoverLostGame.subscribe([&] { ++recovered; });
  auto c = shared.CompleteRewardedAdToEarnCoins.subscribe([&] { ++coins; });
  a.ShowRewardedAdToRecoverLostGame();
  frames(1);
  a.ShowRewardedAdToEarnCoins();
  frames(1);
  EXPECT_EQ(recovered, 1);
  EXPECT_EQ(coins, 1);
  shared.CompleteRewardedAdToEarnCoins.unsubscribe(c);
  ads().skipNext(1);
  a.ShowRewardedAdToEarnCoins();
  frames(1);
  a.ShowRewardedAdToRecoverLostGame();
  frames(1);
  EXPECT_EQ(recovered, 2);
  EXPECT_EQ(coins, 1) << "the skipped request grants nothing with the next advert";
  services().setAdverts(std::make_unique<pl::services::NoAdverts>());
  EXPECT_FALSE(a.CanShowRewardedAd());
  a.ShowRewardedAdToRecoverLostGame();
  frames(1);
  EXPECT_EQ(recovered, 2);
}

// A small table: a manager with its LCD lines, a ball template and a start point.
const char* kTable = R"({
  "templates": { "Ball": { "name": "Ball", "tag": "Ball" } },
  "objects": [
    { "name": "Manager_Game", "components": [{ "type": "Manager_Game", "ball": "Ball",
      "Txt_Game": ["T0","T1","","B:","T4","T5","T6","T7","T8","T9","T10","EXTRA","LOST","OVER","T14","T15","T16"] }] },
    { "name": "txt_Score", "components": [{ "type": "Text" }] },
    { "name": "txt_Ball", "components": [{ "type": "Text" }] },
    { "name": "txt_Timer", "components": [{ "type": "Text" }] },
    { "name": "Plunger_Spawn", "position": [1, 0, 2] },
    { "name": "Audio", "components": [{ "type": "ManageAudio" }] }]})";

// The two components share nothing but the ExtraBall preference: ManageAudio writes it, and
// Manager_Game reads and deletes it when a ball drains. The request comes after the first frame
// because the start of ManageAudio would delete the key.
TEST_F(RewardsTest, ARewardedExtraBallIsCollectedAtTheNextDrain) {
  load(kTable, "Table_Test");
  frames(1);
  auto& m = component<Manager_Game>("Manager_Game");
  m.F_InsertCoin_GameStart();
  frames(1);
  // Stops the test if the start of the game made no ball, as there would be none to hand to
  // gamePlay() for the drain.
  ASSERT_EQ(scene().findAllWithTag("Ball").size(), 1u);
  const int livesBefore = m.tmp_Life;
  component<ManageAudio>("Audio").ShowRewardedAdsExtraball();
  frames(1);
  EXPECT_EQ(prefs().getString("ExtraBall"), "Enabled") << "pending until the next drain";
  m.gamePlay(scene().findWithTag("Ball"));
  frames(1);
  EXPECT_FALSE(prefs().hasKey("ExtraBall")) << "collected";
  EXPECT_EQ(m.tmp_Life, livesBefore) << "the extra ball replaced the lost one";
  // The drained ball is gone and one new ball has taken its place. Without the removal there would
  // be 2, without the replacement 0.
  EXPECT_EQ(scene().findAllWithTag("Ball").size(), 1u);
  EXPECT_FALSE(m.b_ExtraBall);
}

}  // namespace
