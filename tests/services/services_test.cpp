// The local services: web addresses, settings, terms, the alert dialog, the
// advert providers and the leaderboard with its file.

#include <gtest/gtest.h>

#include "platform/services/house_adverts.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "prefs/memory_file_system.h"
#include "ui/ui_fixture.h"

namespace pl::services {
namespace {

// Drives the services through an engine that is stepped with frames(), apart from the plain table
// of addresses here. Most tests build a Services with make() from the base() config, then act on
// it with direct calls or key taps. Dialog answers and finished adverts come back through
// callbacks on later frames, so the tests compare their counters and lists before and after
// stepping. The leaderboard file tests build LocalLeaderboard directly on a MemoryFileSystem
// instead.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndNoSpaces) {
  struct Case {
    const char* address;
    bool ok;
  };
  const Case cases[] = {{"https://example.org/privacy", true},
                        {"HTTP://example.org", true},
                        {"http://a", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"https://", false},
                        {"https:///path", false},
                        {"https://exa mple.org", false},
                        {"https://example.org/\n--flag", false},
                        {"mailto:someone@example.org", false},
                        {"", false},
                        {"example.org", false}};
  for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.address), c.ok) << c.address;
}

class ServicesFixture : public test::UiFixture {
 protected:
  // The engine holds the new Services; tests get only a reference and must not delete it.
  Services& make(ServicesConfig config) { return engine_.emplaceService<Services>(engine_, std::move(config)); }
  // Tests about house adverts replace the provider before they call make().
  ServicesConfig base() {
    ServicesConfig c;
    c.settings.advertProvider = "none";
    return c;
  }
  // The button needs a "Caption" child with a Text, since both lookups are dereferenced directly.
  std::string buttonCaption(engine::Object& panel, const char* button) {
    return panel.find(std::string(button) + "/Caption")->getComponent<ui::Text>()->getText();
  }
};

TEST_F(ServicesFixture, ShippedSettingsAndTermsLoad) {
  test::LogCapture log;
  ServiceSettings s = readServiceSettings(engine_.assets());
  EXPECT_TRUE(isWebAddress(s.link("privacyPolicy")));
  EXPECT_EQ(s.advertProvider, "house");
  Localization en(engine_.assets(), "en"), es(engine_.assets(), "es"), xx(engine_.assets(), "xx");
  EXPECT_EQ(en.text("PrivacyPolicies"), "Privacy policy");
  EXPECT_EQ(es.text("PrivacyPolicies"), "Política de privacidad");
  EXPECT_EQ(xx.language(), "en") << "a language without a table falls back to English";
  EXPECT_EQ(en.text("NoSuchTerm"), "NoSuchTerm") << "a missing term shows its name";
  // Country and encoding are cut off, so "es_ES.UTF-8" gives "es"; the "C" locale names no
  // language and gives an empty string.
  EXPECT_EQ(languageOfLocale("es_ES.UTF-8"), "es");
  EXPECT_EQ(languageOfLocale("C.UTF-8"), "");
  // Even the fallback for "xx" must stay silent. This check has to come before the "../x" case,
  // which does log. front() is evaluated only on failure, when there is a line to show.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(Localization(engine_.assets(), "../x").language(), "en") << "a code is never a path";
  EXPECT_TRUE(log.contains("is not a language code"));
}

TEST_F(ServicesFixture, LinksThatAreNotWebAddressesAreRefusedInSettingsAndAtOpening) {
  test::LogCapture log;
  Services& s = make(base());
  // The cast relies on this config giving the Services a RecordingUrlOpener.
  auto& opener = static_cast<RecordingUrlOpener&>(s.urlOpener());
  EXPECT_FALSE(s.openUrl("file:///home", "test button"));
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_TRUE(log.contains("test button: refused to open \"file:///home\""));
  EXPECT_TRUE(s.openUrl("https://example.org", "test"));
  opener.setSucceeds(false);
  EXPECT_FALSE(s.openUrl("https://example.org/2", "test")) << "a browser failure is reported";
  // Two out of three calls: the refused file address never reached the opener, while the open that
  // failed was still recorded.
  EXPECT_EQ(opener.opened().size(), 2u);
}

TEST_F(ServicesFixture, AlertAnswerArrivesOnALaterFrameFromKeysOrAScript) {
  emptyScene();
  Services& s = make(base());
  std::vector<int> answers;
  ASSERT_TRUE(s.alert().show("Title", "Message", {"Privacy", "Ok"}, [&](int i) { answers.push_back(i); }));
  frames(1);
  engine::Object* panel = scene().find("AlertDialog");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(buttonCaption(*panel, "Button_1"), "Ok");
  EXPECT_EQ(ui::uiOf(scene()).selected()->name(), "Button_1") << "Ok has the keys";
  // The keys start on Button_1, so one step left reaches the first button, and the answer expected
  // below is its index, 0.
  tapKey(input::Key::Left);  // to the first button
  send(input::InputEvent::keyDown(input::Key::Return));
  frames(1);
  EXPECT_TRUE(answers.empty()) << "pressed this frame, answered on a later one";
  EXPECT_EQ(scene().find("AlertDialog"), nullptr);
  frames(1);
  EXPECT_EQ(answers, std::vector<int>{0});

  // A headless run answers from its script, one answer per dialog.
  s.alert().setScriptedAnswers({1, 2});
  // Scripted answers are used in order: this dialog takes 1 and the next takes 2. The next one has
  // a single button, so a scripted answer is passed on even when no button has that index.
  s.alert().show("T", "M", {"A", "B"}, [&](int i) { answers.push_back(i); });
  frames(2);
  s.alert().show("T", "M", {"A"}, [&](int i) { answers.push_back(i); });
  frames(2);
  EXPECT_EQ(answers, (std::vector<int>{0, 1, 2}));
  // Without a scene there is nothing to show it in.
  engine_.setScene(nullptr);
  EXPECT_FALSE(s.alert().show("T", "M", {"A"}, [](int) {}));
}

TEST_F(ServicesFixture, AnAnswerPendingWhenTheSceneGoesIsDropped) {
  emptyScene();
  Services& s = make(base());
  int answered = 0;
  s.alert().show("T", "M", {"A"}, [&](int) { ++answered; });
  s.alert().press(0);
  // The scene is replaced before any frame can deliver the answer. The two frames that follow
  // would reveal a callback that outlived its scene.
  emptyScene();
  frames(2);
  EXPECT_EQ(answered, 0);
}

TEST_F(ServicesFixture, InstantAdvertsCompleteOnTheNextFrameAndSubscriptionsServeUntilRemoved) {
  emptyScene();
  Services& s = make(base());
  // The provider must be swapped before the cast below, which assumes InstantAdverts.
  s.setAdverts(std::make_unique<InstantAdverts>());
  auto& ads = static_cast<InstantAdverts&>(s.adverts());
  EXPECT_FALSE(ads.isRewardedReady()) << "not before initialisation";
  ads.initialize();
  int completed = 0, closed = 0;
  Subscription c = ads.subscribeCompleted([&](const std::string&, const std::string&) { ++completed; });
  ads.subscribeClosed([&] { ++closed; });
  ads.showRewarded();
  EXPECT_EQ(completed, 0);
  frames(1);
  EXPECT_EQ(completed, 1);
  // The next rewarded advert ends as skipped, so the completed count stays at 1.
  ads.skipNext(1);
  ads.showRewarded();
  frames(1);
  EXPECT_EQ(completed, 1);
  // Completed and closed are separate results: one finished advert and one skipped advert give one
  // of each.
  EXPECT_EQ(closed, 1);
  ads.unsubscribe(c);
  ads.showRewarded();
  frames(1);
  EXPECT_EQ(completed, 1) << "an unsubscribed handler hears nothing";
  // Shown counts every rewarded advert, including the skipped one and the one nobody was
  // subscribed to.
  EXPECT_EQ(ads.rewardedShown(), 3);
}

TEST_F(ServicesFixture, HouseAdvertRunsItsSecondsStopsTimeAndCanBeSkipped) {
  load(R"({"objects": [{"name": "Thing"}]})");
  ServicesConfig config = base();
  config.settings.advertProvider = "house";
  config.settings.advertSeconds = 2;
  Services& s = make(std::move(config));
  Adverts& ads = s.adverts();
  ads.initialize();
  int completed = 0, closed = 0;
  ads.subscribeCompleted([&](const std::string& network, const std::string&) {
    EXPECT_EQ(network, "house");
    ++completed;
  });
  ads.subscribeClosed([&] { ++closed; });
  ads.showRewarded();
  ASSERT_TRUE(ads.showing());
  EXPECT_FALSE(ads.isRewardedReady()) << "one at a time";
  // The scene's time stands still during the advert, so its own countdown cannot depend on scaled
  // time.
  EXPECT_EQ(scene().time().timeScale, 0.0f);
  // At 1/60 s a frame, 61 frames are just over 1 s. About 0.98 s of the 2 s remain, which the
  // countdown rounds up to 1. The next 61 frames make 122, past the 120 needed.
  frames(61);
  EXPECT_EQ(scene().find("HouseAdvert/Countdown")->getComponent<ui::Text>()->getText(), "Reward in 1 s");
  EXPECT_EQ(completed, 0);
  frames(61);
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(scene().time().timeScale, 1.0f);

  // Skipped with "Submit" on its button: closed, nothing granted.
  ads.showRewarded();
  frames(1);
  tapKey(input::Key::Return);
  frames(1);
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(closed, 1);

  // Leaving the scene mid-advert closes it too.
  ads.showInterstitial();
  EXPECT_EQ(ads.interstitialsShown(), 1);
  ads.showRewarded();  // refused while one shows: reported as closed
  emptyScene();
  frames(2);
  EXPECT_FALSE(ads.showing());
  // The count was 1, and the refused rewarded advert brings it to 2, so the interstitial cut off
  // by the scene change adds no close of its own.
  EXPECT_EQ(closed, 2);
}

TEST_F(ServicesFixture, HouseBannerFollowsItsStateIntoEveryScene) {
  emptyScene();
  ServicesConfig config = base();
  config.settings.advertProvider = "house";
  Services& s = make(std::move(config));
  s.adverts().showBanner(BannerPosition::Top);
  frames(1);
  ASSERT_NE(scene().find("HouseBanner"), nullptr);
  emptyScene();
  frames(1);
  EXPECT_NE(scene().find("HouseBanner"), nullptr) << "the banner stays up in the next scene";
  s.adverts().hideBanner();
  // A banner that is merely inactive may satisfy this check, so the one after destroyBanner()
  // searches inactive objects too.
  EXPECT_EQ(scene().find("HouseBanner"), nullptr);
  s.adverts().destroyBanner();
  EXPECT_EQ(s.adverts().bannerState(), BannerState::Destroyed);
  frames(1);
  EXPECT_EQ(scene().findIncludingInactive("HouseBanner"), nullptr);
}

TEST_F(ServicesFixture, LeaderboardKeepsBestAndLatestInItsFile) {
  prefs::testing::MemoryFileSystem fs;
  {
    LocalLeaderboard board(engine_, "/data/pinlight/leaderboard.json", &fs);
    board.reportScore(500, "ScoreLeaderboard");
    EXPECT_TRUE(board.reports().empty()) << "not signed in: nothing counts";
    board.initialize();
    board.reportScore(500, "ScoreLeaderboard");
    // Larger than 32 bits can hold (4294967295 at most), so a narrowed score would show up as a
    // wrong best.
    board.reportScore(9000000000LL, "ScoreLeaderboard");
    board.reportScore(1200, "ScoreLeaderboard");
    board.flush();
  }
  // A second board on the same file system gets its values from the file alone, and reading them
  // needs no initialize().
  LocalLeaderboard again(engine_, "/data/pinlight/leaderboard.json", &fs);
  const BoardRecord r = again.record("ScoreLeaderboard");
  EXPECT_EQ(r.best, 9000000000LL) << "64-bit scores";
  EXPECT_EQ(r.latest, 1200);
  // 500, 9000000000 and 1200 count; the report made before initialize() does not. Latest is the
  // last score reported, even though it is below the best.
  EXPECT_EQ(r.reports, 3);
  EXPECT_EQ(leaderboardPathBeside("/home/p/.local/share/pinlight/prefs.json"),
            "/home/p/.local/share/pinlight/leaderboard.json");
}

TEST_F(ServicesFixture, AnUnreadableBoardFileIsKeptAsideAndNeverOverwritten) {
  test::LogCapture log;
  prefs::testing::MemoryFileSystem fs;
  // This is valid JSON, but "best" is text instead of a number, and that alone makes the file
  // unreadable to the board.
  fs.put("/d/leaderboard.json", R"({"ScoreLeaderboard": {"best": "lots"}})");
  LocalLeaderboard board(engine_, "/d/leaderboard.json", &fs);
  // The caller gets an empty record instead of an error.
  EXPECT_EQ(board.record("ScoreLeaderboard").reports, 0);
  ASSERT_NE(fs.contents("/d/leaderboard.json.corrupt-1"), nullptr);
  EXPECT_TRUE(log.contains("moved it to /d/leaderboard.json.corrupt-1"));
}

TEST_F(ServicesFixture, LeaderboardScreenListsTheBoardsAndClosesWithItsButton) {
  emptyScene();
  Services& s = make(base());
  // No initialize() call here: finding 4321 on the screen shows that this board already accepts
  // reports.
  s.leaderboard().reportScore(4321, "ScoreLeaderboard");
  s.leaderboard().showLeaderboard();
  frames(1);
  engine::Object* screen = scene().find("LeaderboardScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->find("Values")->getComponent<ui::Text>()->getText().find("4321"), std::string::npos);
  // Return works without moving the selection first, so the closing button must have the keys when
  // the screen opens.
  tapKey(input::Key::Return);
  EXPECT_FALSE(s.leaderboard().showing());
}

}  // namespace
}  // namespace pl::services
