// The sound switch, the consent step, the link buttons and the rating prompt.

#include <gtest/gtest.h>

#include "frontend/Rater.h"
#include "frontend/Volume_Global.h"
#include "frontend/urlbutton.h"
#include "frontend/urlmanager.h"
#include "frontend_fixture.h"
#include "platform/audio/audio_service.h"

namespace {

// These tests load small scenes holding one settings component, press its buttons or call its
// methods, and check what reaches the stored preferences, the listener volume, the recorded links
// and the active scene. Preferences outlive a scene load within a test, so loading again acts as a
// new start of the program. Dialog answers and scene changes take effect as frames run, which is
// why frames are stepped before most checks.
class SettingsTest : public pl::test::FrontendFixture {
 protected:
  float volume() { return pl::audio::audioOf(engine_).listenerVolume(); }
};

TEST_F(SettingsTest, SoundSwitchStartsFromTheStoredChoiceAndUnmutesAtHalf) {
  const char* scene = R"({"objects": [{"name": "Sound", "components": [{"type": "Volume_Global", "volume_Global": 0.8}]}]})";
  load(scene);
  frames(1);
  EXPECT_FLOAT_EQ(volume(), 0.8f) << "no stored choice: sound on";
  Volume_Global& v = component<Volume_Global>("Sound");
  // Raising the volume to 1 first makes the later 0.5 telling: it matches neither the last level
  // nor the 0.8 from the scene.
  v.ChangeVolume(1);
  v.MuteSound();
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(prefs().getString("SoundIs"), "Muted");
  v.MuteSound();
  EXPECT_FLOAT_EQ(volume(), 0.5f) << "unmuting restores 0.5, not volume_Global";
  EXPECT_EQ(prefs().getString("SoundIs"), "Enabled");
  // The choice is read when the component starts, so the scene is loaded again after the key is
  // written; "Muted" then wins over volume_Global.
  prefs().setString("SoundIs", "Muted");
  load(scene);
  frames(1);
  EXPECT_EQ(volume(), 0.0f);
}

class ConsentTest : public pl::test::FrontendFixture {
 protected:
  // The frame after loading lets the component start, which either raises the dialog or, with
  // consent stored, passes on.
  void launch() {
    load(R"({"objects": [{"name": "Consent", "components": [{"type": "urlmanager"}]}]})", "Consent");
    frames(1);
  }
};

TEST_F(ConsentTest, PrivacyButtonOpensThePageAndAsksAgainThenOkStoresTheConsent) {
  launch();
  ASSERT_TRUE(services().alert().showing());
  EXPECT_EQ(services().alert().title(), "Before you play");
  EXPECT_EQ(services().alert().buttons(), (std::vector<std::string>{"Privacy policy", "Ok"}));
  // Answers go by position in the button list: 0 is "Privacy policy", 1 is "Ok".
  services().alert().press(0);
  frames(2);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], services().settings().link("privacyPolicy"));
  EXPECT_TRUE(services().alert().showing()) << "asked again";
  EXPECT_EQ(services().alert().shownCount(), 2);
  // Reading the policy is no answer, so the consent key must still be absent.
  EXPECT_FALSE(prefs().hasKey("Term"));

  // Sound is muted beforehand so that the "Enabled" checked below can come from nothing but the
  // acceptance.
  prefs().setString("SoundIs", "Muted");
  services().alert().press(1);
  frames(2);
  EXPECT_EQ(prefs().getInt("Term"), 1);
  EXPECT_EQ(prefs().getInt("MiniGameBugFix"), 1);
  EXPECT_EQ(prefs().getString("SoundIs"), "Enabled") << "accepting switches sound on";
  EXPECT_EQ(engine_.scenes().activeName(), "LCD_Corvik");
}

TEST_F(ConsentTest, AfterConsentTheStepPassesStraightOnAndOtherAnswersQuit) {
  prefs().setInt("Term", 1);
  launch();
  EXPECT_FALSE(services().alert().showing());
  frames(1);
  EXPECT_EQ(engine_.scenes().activeName(), "LCD_Corvik");

  prefs().deleteKey("Term");
  launch();
  // Index 2 lies past the two buttons and stands for an answer that is neither; the program then
  // asks to quit.
  services().alert().press(2);
  frames(2);
  EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(ConsentTest, KeysAnswerTheDialogOnScreen) {
  launch();
  tapKey(pl::input::Key::Return);  // "Ok" has the keys
  frames(2);
  EXPECT_EQ(prefs().getInt("Term"), 1);
  EXPECT_EQ(engine_.scenes().activeName(), "LCD_Corvik");
}

TEST_F(SettingsTest, LinkButtonsOpenTheirSettingsAddressesAndHopScenes) {
  load(R"({"objects": [{"name": "Links", "components": [{"type": "urlbutton"}]}]})");
  frames(1);
  urlbutton& u = component<urlbutton>("Links");
  u.OpenURL();
  u.RateURL();
  u.FaceURL();
  u.QuenmarkURL();
  const pl::services::ServiceSettings& s = services().settings();
  // The opener records addresses in call order, so this one comparison checks the order as well.
  // The store address is the page prefix with the store id joined straight on.
  EXPECT_EQ(opened(), (std::vector<std::string>{s.link("privacyPolicy"), s.link("storePagePrefix") + s.link("storeId"),
                                                s.link("social"), s.link("otherGame")}));
  u.continuar();
  frames(1);
  EXPECT_EQ(engine_.scenes().activeName(), "Game");
  // The scene change destroyed the object behind u, so the button is looked up afresh on the
  // "Return" object of the Game scene.
  component<urlbutton>("Return").menuprincipal();
  frames(1);
  EXPECT_EQ(engine_.scenes().activeName(), "VarnokFullUI");
}

TEST_F(SettingsTest, AnAddressThatIsNotHttpIsNeverOpened) {
  pl::test::LogCapture log;
  engine_.setScene(std::make_unique<pl::engine::Scene>(engine_, "Empty"));
  // A link missing from the settings (or refused there) reaches the browser as nothing at all.
  EXPECT_FALSE(services().openUrl(services().settings().link("noSuchLink"), "test"));
  EXPECT_FALSE(services().openUrl("ftp://example.org/file", "test"));
  EXPECT_TRUE(opened().empty());
}

class RaterTest : public pl::test::FrontendFixture {
 protected:
  // Plays one program start and tells whether the prompt is visible. The counter lives in the
  // preferences, so successive calls count as successive launches.
  bool launch() {
    load(R"({"objects": [
      {"name": "Prompt", "components": [{"type": "Rater"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Rater", "components": [{"type": "RectTransform"}]}]}]})");
    frames(1);
    return object("Canvas/Rater").activeSelf();
  }
  Rater& rater() { return component<Rater>("Prompt"); }
};

TEST_F(RaterTest, FirstPromptAtTheSeventhLaunchThenEveryLaunchUntilAButton) {
  // The count starts from 7 and drops by one a launch: 6 after the first, 1 after the sixth. A
  // launch that finds 1 or less shows the prompt and leaves the counter alone.
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(launch()) << "launch " << i;
  EXPECT_EQ(prefs().getString("CounterRater"), "1");
  EXPECT_TRUE(launch()) << "launch 7";
  EXPECT_TRUE(launch()) << "still due";
  rater().btnRatingRemindMeLater();
  EXPECT_FALSE(object("Canvas/Rater").activeSelf());
  EXPECT_EQ(prefs().getString("CounterRater"), "40");
  // From 40, thirty-nine launches bring the counter down to 1, and the fortieth finds it due.
  for (int i = 1; i < 40; ++i) ASSERT_FALSE(launch()) << "later launch " << i;
  EXPECT_TRUE(launch()) << "the 40th launch after the later button";
}

TEST_F(RaterTest, WithoutANetworkNothingShowsAndTheCountGoesOn) {
  // With FirstTimeRater at "no" the stored counter is used as it stands, so 1 makes this very
  // launch due.
  prefs().setString("FirstTimeRater", "no");
  prefs().setString("CounterRater", "1");
  services().setNetworkAvailable(false);
  EXPECT_FALSE(launch());
  EXPECT_EQ(prefs().getString("CounterRater"), "1") << "due: nothing stored";
  services().setNetworkAvailable(true);
  EXPECT_TRUE(launch());
}

TEST_F(RaterTest, RateNowMarksThePromptDoneOnlyWhenTheStorePageOpened) {
  prefs().setString("FirstTimeRater", "no");
  prefs().setString("CounterRater", "0");
  ASSERT_TRUE(launch());
  // The cast holds because the fixture installs a recording opener; setSucceeds(false) makes it
  // report that the page did not open.
  static_cast<pl::services::RecordingUrlOpener&>(services().urlOpener()).setSucceeds(false);
  rater().btnRatingRateIt();
  EXPECT_EQ(prefs().getString("CounterRater"), "0") << "the page did not open: asked again next time";
  EXPECT_TRUE(launch());
  static_cast<pl::services::RecordingUrlOpener&>(services().urlOpener()).setSucceeds(true);
  rater().btnRatingRateIt();
  EXPECT_EQ(prefs().getString("CounterRater"), "100000");
  EXPECT_EQ(opened().back(), rater().getRateURL());
  // 100000 works as "done": the counter still drops by one a launch, but won't come due in
  // practice.
  EXPECT_FALSE(launch());
}

TEST_F(RaterTest, ACounterThatIsNotANumberStartsTheCountAgain) {
  pl::test::LogCapture log;
  // "12x" must not pass as 12, and the last value, about 1e20, is beyond a 64-bit integer.
  for (const char* bad : {"abc", "", "12x", "99999999999999999999"}) {
    prefs().setString("FirstTimeRater", "no");
    prefs().setString("CounterRater", bad);
    EXPECT_FALSE(launch()) << bad;
    // The count restarts at 7 and this launch already takes one off, which leaves 6.
    EXPECT_EQ(prefs().getString("CounterRater"), "6") << bad;
  }
  EXPECT_TRUE(log.contains("is not a number"));
}

}  // namespace
