// The game manager on a small table: a Manager_Game with its three LCD lines,
// a ball start point and a ball template, driven by messages and direct
// calls (the drain hands balls to gamePlay as the drain trigger does).

#include <algorithm>
#include <climits>
#include <string>

#include "game/Anim_On_LCD.h"
#include "game/LCD_Screen.h"
#include "game/Manager_Game.h"
#include "game/MultiBall.h"
#include "game/manager_scene_checks.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/input/keys.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"
#include "platform/render/camera_component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/scene_fixture.h"

namespace {

using pl::engine::Object;

// Stands in for a mission or a raised target: records the messages it gets.
class MessageProbe : public pl::engine::Component {
 public:
  // Kept in order of arrival and not cleared by the probe, so count() gives totals since the scene
  // was loaded. Tests that expect 3 after an earlier 2 rely on that.
  std::vector<std::string> got;
  void Mission_Intialisation_StartGame() { got.emplace_back("StartGame"); }
  void InitLedMission() { got.emplace_back("InitLed"); }
  void Mission_Intialisation_AfterBallLost() { got.emplace_back("AfterBallLost"); }
  void Enable_Skillshot_Mission() { got.emplace_back("EnableSkillshot"); }
  void Disable_Skillshot_Mission() { got.emplace_back("DisableSkillshot"); }
  void Activate_Object() { got.emplace_back("Activate"); }
  void Desactivate_Object() { got.emplace_back("Desactivate"); }
  void Mission_Fail() { got.emplace_back("MissionFail"); }
  int count(std::string_view m) const { return static_cast<int>(std::count(got.begin(), got.end(), m)); }
};

// Messages are sent by name, so a handler added to the class needs its line here as well before a
// sender can reach it. The registration also lets scene JSON create the probe by its type name.
PL_REGISTER_COMPONENT(MessageProbe) {
  PL_MESSAGE(Mission_Intialisation_StartGame);
  PL_MESSAGE(InitLedMission);
  PL_MESSAGE(Mission_Intialisation_AfterBallLost);
  PL_MESSAGE(Enable_Skillshot_Mission);
  PL_MESSAGE(Disable_Skillshot_Mission);
  PL_MESSAGE(Activate_Object);
  PL_MESSAGE(Desactivate_Object);
  PL_MESSAGE(Mission_Fail);
}

// Seventeen texts cover indexes 0 to 16, and the highest one the tests look for is T16.
// extraManagerFields is pasted straight behind the Txt_Game array, so a value that isn't empty
// must start with a comma.
struct TableOptions {
  int texts = 17;
  bool spawn = true;
  bool panel = false;
  std::string extraManagerFields;
};

// Each text carries its own index, so a display of "T15" tells that the manager chose
// Txt_Game[15]. Entries 2 and 3 are the prefixes of the score and ball lines instead. With texts =
// 3 the array becomes "T0", "T1", "S:".
std::string tableJson(const TableOptions& o = {}) {
  std::string texts;
  for (int i = 0; i < o.texts; ++i) {
    std::string t = i == 2 ? "S:" : i == 3 ? "B:" : "T" + std::to_string(i);
    texts += (i ? "," : "") + ("\"" + t + "\"");
  }
  std::string j = R"({
    "templates": { "Ball": { "name": "Ball", "tag": "Ball" } },
    "objects": [
      { "name": "Manager_Game", "components": [
        { "type": "Manager_Game", "ball": "Ball", "Txt_Game": [)" + texts + "]" + o.extraManagerFields + R"( } ] },
      { "name": "txt_Score", "components": [{ "type": "Text" }] },
      { "name": "txt_Ball", "components": [{ "type": "Text" }] },
      { "name": "txt_Timer", "components": [{ "type": "Text" }] })";
  // Optional objects follow the three text lines while the objects array is still open, each with
  // its own leading comma.
  if (o.spawn) j += R"(, { "name": "Plunger_Spawn", "position": [1, 0, 2] })";
  if (o.panel)
    j += R"(, { "name": "G_UI_Game_Interface_Mobile", "components": [{ "type": "RectTransform" }] },
            { "name": "EventSystem", "components": [{ "type": "EventSystem" }] },
            { "name": "btn_InsertCoin" }, { "name": "btn_Resume_Game" }, { "name": "btn_Restart_Yes" })";
  // The last ']' of the result closes the objects array. Several tests add objects by inserting at
  // json.rfind(']'), so nothing with a bracket may be appended after it.
  j += "]}";
  return j;
}

class ManagerGameTest : public pl::test::SceneFixture {
 public:
  Manager_Game& open(const TableOptions& o = {}) { return openJson(tableJson(o)); }
  // One frame runs before the manager is handed out, so its opening work is done when a test
  // starts. Tests that need stored preferences or an advert provider at opening set them before
  // this call. The reference belongs to the scene just loaded; a test that loops over cases must
  // fetch a new one each time.
  Manager_Game& openJson(const std::string& json) {
    load(json, "Table_1");
    frames(1);
    return *object("Manager_Game").getComponent<Manager_Game>();
  }
  /// Presses and releases `key` within the next frame, and runs that frame.
  void press(const char* key) {
    // The input source is registered at the first press and then stays, reading from pendingKeys_.
    // A later press just queues a name and runs a frame. The source empties the queue after
    // applying it, so a key isn't repeated in the following frames.
    if (!keySourceAdded_) {
      keySourceAdded_ = true;
      pl::input::inputServiceOf(engine_).addSource([this](pl::input::Input& in) {
        for (const std::string& k : pendingKeys_) {
          pl::input::InputEvent down;
          down.type = pl::input::InputEvent::Type::KeyDown;
          down.key = pl::input::keyFromName(k);
          in.apply(down);
          pl::input::InputEvent up = down;
          up.type = pl::input::InputEvent::Type::KeyUp;
          in.apply(up);
        }
        pendingKeys_.clear();
      });
    }
    pendingKeys_.emplace_back(key);
    frames(1);
  }
  std::string line(const char* name) { return object(name).getComponent<pl::ui::Text>()->getText(); }
  int balls() { return static_cast<int>(scene().findAllWithTag("Ball").size()); }
  // Takes whichever tagged ball the scene finds first, which is enough because the tests check
  // counts and not which ball went. With no ball left the manager receives null.
  void drainOne(Manager_Game& m) { m.gamePlay(scene().findWithTag("Ball")); }
  pl::prefs::Store& prefs() { return pl::prefs::storeOf(engine_); }
  /// Scores the manager reported to the game-services leaderboard, oldest first.
  const std::vector<std::pair<std::string, std::int64_t>>& reports() {
    return pl::services::servicesOf(engine_).leaderboard().reports();
  }
  /// Frames until `done` holds (at most `limit`).
  template <class F>
  int framesUntil(F done, int limit = 2000) {
    // The condition is tested before the first frame, so one that already holds gives 0. At the
    // limit the loop ends and the caller sees a wrong count rather than a hang.
    int n = 0;
    while (!done() && n < limit) { frames(1); ++n; }
    return n;
  }

 private:
  bool keySourceAdded_ = false;
  std::vector<std::string> pendingKeys_;
};

TEST_F(ManagerGameTest, CoinStartsTheGameAndTheStartTextGivesWayToScoreAndBall) {
  Manager_Game& m = open();
  EXPECT_EQ(line("txt_Score"), "T15");
  stepSeconds(5);
  EXPECT_EQ(line("txt_Score"), "T15") << "no message ran, the opening text stays";

  // Points given before the coin are there to be wiped: the score must read 0 once the game has
  // started.
  m.Add_Score(700);
  object("Manager_Game").send("F_InsertCoin_GameStart");
  EXPECT_TRUE(m.b_Game);
  EXPECT_EQ(m.tmp_Life, 3);
  EXPECT_EQ(m.player_Score, 0);
  EXPECT_EQ(m.Ball_num, 0);
  EXPECT_EQ(m.Number_Of_Ball_On_Board, 1);
  EXPECT_FALSE(m.LCD_Wait_Start_Game);
  ASSERT_EQ(balls(), 1);
  EXPECT_EQ(scene().findWithTag("Ball")->transform().position(), (pl::Vec3{1, 0, 2}));
  EXPECT_EQ(line("txt_Score"), "T14");
  EXPECT_EQ(line("txt_Ball"), "");

  // The start text lasts 3 s, which 2.9 s and then another 0.2 s enclose. Afterwards the ball line
  // shows "B:1" although Ball_num is 0, since the display counts balls from one.
  stepSeconds(2.9);
  EXPECT_EQ(line("txt_Score"), "T14");
  stepSeconds(0.2);
  EXPECT_EQ(line("txt_Score"), "S:0");
  EXPECT_EQ(line("txt_Ball"), "B:1");

  // A second coin during the game starts it again with one ball.
  m.Add_Score(50);
  m.F_InsertCoin_GameStart();
  frames(1);
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(m.player_Score, 0);
}

TEST_F(ManagerGameTest, PlungerKeyInsertsTheCoinOnlyWithoutPanelAndOnlyBetweenGames) {
  struct Case { bool panel; bool playing; bool starts; const char* why; };
  const Case cases[] = {
      {false, false, true, "no panel and no game: the plunger inserts the coin"},
      {true, false, false, "a table with a menu panel takes the coin from the panel only"},
      {false, true, false, "a running game is not restarted by the plunger"},
  };
  for (const Case& c : cases) {
    Manager_Game& m = open({.texts = 17, .spawn = true, .panel = c.panel,
                            .extraManagerFields = R"(, "PosGameUI": [14, 22, 0])"});
    if (c.playing) {
      m.F_InsertCoin_GameStart();
      stepSeconds(3.1);
    }
    // The 40 points tell a restart from a game that simply goes on. b_Game alone can't, because it
    // is true in both cases; a score still at 40 shows that the key started nothing.
    m.Add_Score(40);
    press("return");
    EXPECT_EQ(m.b_Game, c.starts || c.playing) << c.why;
    EXPECT_EQ(m.player_Score, c.starts ? 0 : 40) << c.why;
  }
}

TEST_F(ManagerGameTest, GameStartClearsTheTableAndTakesTheLivesLifeHasNow) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  // The reward is waiting in the preferences and is collected by the drain that follows. Life goes
  // from 3 to 4, and 6.1 s then covers the three end-of-ball parts of 2 s each, so the next ball
  // is in play.
  prefs().setInt("Extralifes", 1);
  drainOne(m);
  stepSeconds(6.1);
  ASSERT_EQ(m.Life, 4) << "an extra life won in this game";
  ASSERT_EQ(m.Ball_num, 1);

  // Together with the ball in play this makes three, so it takes three drains to end the ball. The
  // first two just lower the count, and the last one starts the display that the new coin must
  // break off.
  m.F_NewBall();
  m.F_NewBall();
  Object& anim = scene().createObject("Anim");
  anim.setTag("Led_animation");
  anim.addComponent<Anim_On_LCD>();
  for (int i = 0; i < 4; ++i) m.F_Mode_BONUS_Counter();
  m.F_Multiplier();
  m.Add_Score(900);
  drainOne(m);
  drainOne(m);
  drainOne(m);
  // Thirty frames stop inside the first part of the display. A false b_Ballout_Part flag means
  // that part is running; all three must be true again after the coin.
  frames(30);
  ASSERT_FALSE(m.b_Ballout_Part_1) << "the end-of-ball display of ball 2 runs";

  m.F_InsertCoin_GameStart();
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(m.Number_Of_Ball_On_Board, 1);
  EXPECT_EQ(scene().findWithTag("Led_animation"), nullptr);
  EXPECT_EQ(m.player_Score, 0);
  EXPECT_EQ(m.Ball_num, 0);
  EXPECT_EQ(m.BONUS_Global_Hit_Counter, 0);
  EXPECT_EQ(m.multiplier, 1);
  EXPECT_EQ(m.tmp_Life, 4) << "the lives Life has now, rewards of earlier games included";
  EXPECT_TRUE(m.b_Ballout_Part_1 && m.b_Ballout_Part_2 && m.b_Ballout_Part_3);
  EXPECT_EQ(m.tmp_Ballout_Time, 0.0f);
  // Long enough for the whole abandoned display to have played out. Had one of its timers
  // survived, it would have served a second ball or changed the score line.
  stepSeconds(6.1);
  EXPECT_EQ(balls(), 1) << "the abandoned end-of-ball display serves no ball";
  EXPECT_EQ(line("txt_Score"), "S:0");
}

TEST_F(ManagerGameTest, TableOpeningWiresThePanelAndFocusesInsertCoin) {
  // Stored before the scene opens, because the best-score label is filled in during opening.
  prefs().setInt("BestScore", 777);
  const std::string json = R"({
    "templates": { "Ball": { "name": "Ball", "tag": "Ball" } },
    "objects": [
      { "name": "EventSystem", "components": [{ "type": "EventSystem", "firstSelected": "Other" }] },
      { "name": "Manager_Game", "components": [{ "type": "Manager_Game", "ball": "Ball", "PosGameUI": [14, 22, 0] }] },
      { "name": "G_UI_Game_Interface_Mobile", "components": [{ "type": "RectTransform" }] },
      { "name": "G_UI_Game_Interface_Mobile_Part2" },
      { "name": "btn_InsertCoin" }, { "name": "btn_Resume_Game" }, { "name": "btn_Restart_Yes" }, { "name": "Other" },
      { "name": "Txt_Best_Score_1", "components": [{ "type": "Text" }] },
      { "name": "Txt_Game_Score_1", "components": [{ "type": "Text" }] },
      { "name": "UI_Game_Interface_v2", "children": [
        { "name": "Holder", "active": false, "children": [{ "name": "Text_Camera" }] } ] },
      { "name": "PauseAndView", "children": [{ "name": "btn_Mobile_Pause", "active": false }] } ]})";
  Manager_Game& m = openJson(json);
  EXPECT_EQ(m.Game_UI.get(), &object("G_UI_Game_Interface_Mobile"));
  EXPECT_EQ(m.Game_UI2.get(), &object("G_UI_Game_Interface_Mobile_Part2"));
  EXPECT_EQ(m.Mobile_Cam_Txt.get(), &object("UI_Game_Interface_v2/Holder/Text_Camera"))
      << "the label is found in an inactive part of the interface";
  EXPECT_EQ(m.Mobile_PauseAndCam.get(), &object("PauseAndView/btn_Mobile_Pause"));
  // The scene gives no btn_UI list, so the manager has built it from the named buttons. The order
  // matters: index 2 is the restart button.
  ASSERT_EQ(m.btn_UI.size(), 3u);
  EXPECT_EQ(m.btn_UI[2].get(), &object("btn_Restart_Yes"));
  EXPECT_EQ(m.eventSystem->currentSelectedGameObject(), &object("btn_InsertCoin"))
      << "a control selected at opening gives way to insert-coin";
  EXPECT_EQ(object("Txt_Best_Score_1").getComponent<pl::ui::Text>()->getText(), "777");

  m.Add_Score(50);
  // The saved game score includes the bonus not yet added to player_Score: 50 + 5 = 55. That is
  // below 777, so the best score stays.
  m.tmp_Bonus_Score = 5;
  m.Save_Best_Score();
  EXPECT_EQ(object("Txt_Game_Score_1").getComponent<pl::ui::Text>()->getText(), "55");
  EXPECT_EQ(prefs().getInt("BestScore"), 777);
}

TEST_F(ManagerGameTest, DrainedBallsRunTheEndOfBallDisplayThenNextBallThenGameOver) {
  Manager_Game& m = open();
  prefs().setInt("BestScore", 100);
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);

  // The bonus is base times hits times multiplier. Three hits at base 100 with the multiplier
  // raised to 4 give 100 * 3 * 4 = 1200, and with the 500 points below the score ends at 1700.
  for (int i = 0; i < 3; ++i) m.F_Mode_BONUS_Counter();
  m.F_Multiplier();  // 2
  m.F_Multiplier();  // 4
  m.Add_Score(500);
  drainOne(m);
  frames(1);
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(m.tmp_Life, 2);
  EXPECT_EQ(m.Ball_num, 1);
  // Hits and multiplier are back at their starting values in the drain frame, while the bonus
  // isn't paid until 2 s later. It can still be paid because tmp_Bonus_Score and the tmp_ copies
  // froze the old values first.
  EXPECT_EQ(m.multiplier, 1);
  EXPECT_EQ(m.BONUS_Global_Hit_Counter, 0);
  EXPECT_EQ(m.tmp_Bonus_Score, 1200);
  EXPECT_EQ(line("txt_Score"), "T12");
  EXPECT_EQ(m.b_Tilt, 2) << "nudging is locked during step 1";

  stepSeconds(2.0);
  // The text is put together from T5, the 3 hits, T6, the base of 100, the multiplier 4 and T7,
  // with line breaks between them. It shows the frozen multiplier, not the live one, which is
  // already 1.
  EXPECT_EQ(line("txt_Score"), "T5\n3T6100 x \n4T7");
  EXPECT_EQ(m.player_Score, 1700) << "the bonus is added when the bonus display starts";
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0], (std::pair<std::string, std::int64_t>("ScoreLeaderboard", 1700)));
  stepSeconds(2.0);
  EXPECT_EQ(line("txt_Score"), "T8\n1700");
  EXPECT_EQ(balls(), 0);
  // The third part opens by serving the next ball and lifting the nudge lock, so play goes on
  // while T9 still shows. The score line returns once those 2 s are over.
  stepSeconds(2.0);
  EXPECT_EQ(line("txt_Score"), "T9");
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(m.b_Tilt, 0);
  stepSeconds(2.1);
  EXPECT_EQ(line("txt_Score"), "S:1700");
  EXPECT_EQ(line("txt_Ball"), "B:2");

  // Ball 2 ends like ball 1; ball 3 is the last.
  drainOne(m);
  stepSeconds(6.1);
  EXPECT_EQ(m.Ball_num, 2);
  EXPECT_EQ(m.tmp_Life, 1);
  EXPECT_EQ(balls(), 1);
  drainOne(m);
  frames(1);
  EXPECT_EQ(line("txt_Score"), "T13");
  EXPECT_EQ(m.tmp_Life, 0);
  // The game-over count rises at the last drain, but b_Game stays true until the end-of-ball parts
  // have finished. The scores are stored at that later moment.
  EXPECT_EQ(m.contGameOver, 1);
  stepSeconds(6.1);
  EXPECT_FALSE(m.b_Game);
  EXPECT_EQ(prefs().getInt("CurrentScore"), 1700) << "a table without a panel stores the score at game over";
  EXPECT_EQ(prefs().getInt("BestScore"), 1700);
  EXPECT_EQ(balls(), 0);
  EXPECT_TRUE(m.Loop_AnimDemoPlayfield);
  EXPECT_EQ(reports().size(), 3u);
  stepSeconds(2.1);
  EXPECT_EQ(line("txt_Score"), "T4") << "after a game the standing display is the idle text";

  m.Save_Best_Score();
  EXPECT_EQ(prefs().getInt("CurrentScore"), 1700);
  EXPECT_EQ(prefs().getInt("BestScore"), 1700);
  m.player_Score = 50;
  m.Save_Best_Score();
  EXPECT_EQ(prefs().getInt("BestScore"), 1700) << "a lower score keeps the best";
}

TEST_F(ManagerGameTest, KeysGoToAModalPanelOverTheTableNotToTheTable) {
  Manager_Game& m = open();
  pl::engine::Object& panel = scene().createObject("Dialog");
  // While a modal panel is up it takes the key presses. The same key is pressed again after
  // popModal to show that the first press failed because of the panel and not for want of a
  // working key.
  pl::ui::uiOf(scene()).pushModal(panel);
  press("return");
  EXPECT_FALSE(m.b_Game) << "the coin key pressed on the panel starts no game";
  pl::ui::uiOf(scene()).popModal(panel);
  press("return");
  EXPECT_TRUE(m.b_Game);
}

TEST_F(ManagerGameTest, BannerAtTheTopAndAnInterstitialAtTheThirdGameOverWhenOneIsReady) {
  pl::services::Services& services = pl::services::servicesOf(engine_);
  // Installed before the table opens, since the banner is requested during opening.
  services.setAdverts(std::make_unique<pl::services::InstantAdverts>());
  pl::services::Adverts& ads = services.adverts();
  Manager_Game& m = open();
  EXPECT_EQ(ads.bannerState(), pl::services::BannerState::Shown);
  EXPECT_EQ(ads.bannerPosition(), pl::services::BannerPosition::Top);
  // Builds a game over out of any state: one life left and no ball on the board make
  // gamePlay(nullptr) end the last ball. It doesn't wait for the end-of-ball display, as the count
  // changes at the drain.
  auto lastBall = [&] {
    m.tmp_Life = 1;
    m.Number_Of_Ball_On_Board = 0;
    m.gamePlay(nullptr);
  };
  // The count reaches 2 with nothing ready to show. The third call, after initialize(), shows the
  // interstitial and sets the count back to 0, so the two calls after it stop at 2 again.
  lastBall();  // not initialised yet: nothing is ready, the count still rises
  lastBall();
  ads.initialize();
  EXPECT_EQ(m.contGameOver, 2);
  lastBall();
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_EQ(m.contGameOver, 0);
  for (int i = 0; i < 2; ++i) lastBall();
  EXPECT_EQ(ads.interstitialsShown(), 1) << "only every third game over";
}

TEST_F(ManagerGameTest, LcdHasOneMessageSlotAndTheScoreLineWaitsForTheMessageToEnd) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  ASSERT_EQ(line("txt_Score"), "S:0");

  m.Add_Info_To_Array("MISSION", 3);
  stepSeconds(1);
  // WARN replaces MISSION after 1 s of its 3 s. When WARN ends about 2.1 s after the start,
  // MISSION would still have had time left, yet the line goes to the score: a replaced message
  // doesn't come back.
  m.Add_Info_To_Array("WARN", 1);
  EXPECT_EQ(line("txt_Score"), "WARN");
  m.Add_Score(250);
  EXPECT_EQ(line("txt_Score"), "WARN") << "points do not move the line while a message shows";
  stepSeconds(0.9);
  EXPECT_EQ(line("txt_Score"), "WARN");
  stepSeconds(0.2);
  EXPECT_EQ(line("txt_Score"), "S:250") << "the new message ended after its own second";
  EXPECT_EQ(line("txt_Ball"), "B:1");
  // With no message showing, Add_Score rewrites the line itself, so the new value can be read
  // without running a frame. Points scored during a message appear when it ends, as the 250 did.
  m.Add_Score(5);
  EXPECT_EQ(line("txt_Score"), "S:255");

  m.Add_Info_To_Timer("0:42");
  EXPECT_EQ(line("txt_Timer"), "0:42");
}

TEST_F(ManagerGameTest, AttractStateAlternatesBestScoreAndIdleTextEveryThreeSeconds) {
  Manager_Game& m = open();
  prefs().setInt("BestScore", 4242);
  m.F_InsertCoin_GameStart();
  // The 10 points belong to a game that is left for the menu. They are dropped and don't count as
  // a best score; the display goes on showing 4242.
  m.Add_Score(10);
  m.InitGame_GoToMainMenu();
  EXPECT_FALSE(m.b_Game);
  EXPECT_EQ(m.tmp_Life, 0);
  EXPECT_EQ(m.player_Score, 0);
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(line("txt_Score"), "T4");
  // The extra 0.05 s puts each reading just behind a change. The later steps of exactly 3 s keep
  // that distance, with readings at 3.05, 6.05 and 9.05 s.
  stepSeconds(3.05);
  EXPECT_EQ(line("txt_Score"), "T16\n4242");
  stepSeconds(3);
  EXPECT_EQ(line("txt_Score"), "T4");
  stepSeconds(3);
  EXPECT_EQ(line("txt_Score"), "T16\n4242");
  EXPECT_TRUE(m.Loop_AnimDemoPlayfield);
}

TEST_F(ManagerGameTest, AttractAlternationGoesOnFromWhereItStoppedAfterAGame) {
  Manager_Game& m = open();
  m.InitGame_GoToMainMenu();
  stepSeconds(3.05);
  ASSERT_EQ(line("txt_Score"), "T16\n0");
  // The first alternation had just switched to the best score when this game begins. If returning
  // to the menu started the cycle afresh, the first change would show the best score again; T4 at
  // that point shows that the position was kept.
  m.F_InsertCoin_GameStart();
  m.InitGame_GoToMainMenu();
  stepSeconds(3.05);
  EXPECT_EQ(line("txt_Score"), "T4") << "the idle text was due next";
  stepSeconds(3);
  EXPECT_EQ(line("txt_Score"), "T16\n0");
}

TEST_F(ManagerGameTest, MultiplierLadderLightsStepsThenPaysTheSuperBonus) {
  Manager_Game& m = open();
  m.Mulitplier_SuperBonus = 1000;
  struct Step { int multiplier; int score; };
  // The multiplier goes from 1 to 2 and then up by 2 each time, until it stops at 12. The call
  // that reaches 12 pays the super bonus, and so does a further call made there: 1000, then 2000.
  const Step ladder[] = {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 1000}, {12, 2000}};
  for (const Step& s : ladder) {
    m.F_Multiplier();
    EXPECT_EQ(m.F_return_multiplier(), s.multiplier);
    EXPECT_EQ(m.player_Score, s.score);
  }
  // Ends the ball with the live multiplier at 12. The frozen copy used for the bonus is held to
  // 10, and the live one starts over at 1.
  m.init_Param_After_Ball_Lost();
  EXPECT_EQ(m.tmp_Multiplier, 10) << "the bonus never uses more than x10";
  EXPECT_EQ(m.multiplier, 1);
}

TEST_F(ManagerGameTest, ExtraBallAndBallSaverServeAgainWithoutEndingTheBall) {
  pl::test::LogCapture logs;
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  m.F_Mode_BONUS_Counter();
  m.F_Multiplier();
  m.F_Mode_ExtraBall();
  // With -1 the saver has no countdown and waits for a drain. Both helpers are on at once here, so
  // the first drain shows which one is spent first.
  m.F_Mode_Ball_Saver_On(-1);
  EXPECT_TRUE(m.ExtraBall_State());
  EXPECT_TRUE(m.Ball_Saver_State());

  drainOne(m);
  EXPECT_EQ(line("txt_Score"), "T10") << "the saver goes first";
  EXPECT_FALSE(m.Ball_Saver_State());
  EXPECT_TRUE(m.ExtraBall_State());
  EXPECT_EQ(balls(), 1);
  EXPECT_TRUE(logs.contains("no multiball kicker")) << "the kicker step is skipped with a log line";
  // Waits out the one-second window of the saved ball, so that the next drain meets the extra ball
  // alone.
  stepSeconds(1.1);
  EXPECT_FALSE(m.b_Respawn_Timer_Ball_Saver);

  drainOne(m);
  EXPECT_EQ(line("txt_Score"), "T11");
  EXPECT_FALSE(m.ExtraBall_State());
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(m.Ball_num, 0);
  EXPECT_EQ(m.tmp_Life, 3);
  // One hit and multiplier 2 are still there after two drains. A saved ball and an extra ball both
  // continue the same ball, so its bonus state and its lives must stay untouched.
  EXPECT_EQ(m.BONUS_Global_Hit_Counter, 1);
  EXPECT_EQ(m.multiplier, 2);
  EXPECT_TRUE(m.b_Ballout_Part_1) << "no end-of-ball display";
}

// A table whose multiball kicker "Kicker" lets balls pass (its box is a trigger).
std::string kickerTableJson() {
  // The manager names its kicker through obj_Launcher_MultiBall, and the Kicker object must be
  // added under that same name. Its box starts as a trigger, the passing state that the tests
  // expect to find again.
  std::string json = tableJson({.texts = 17, .spawn = true, .panel = false,
                                .extraManagerFields = R"(, "obj_Launcher_MultiBall": "Kicker")"});
  json.insert(json.rfind(']'), R"(, { "name": "Kicker", "tag": "Hole_Multi",
      "components": [{ "type": "BoxCollider", "isTrigger": true }, { "type": "MultiBall" }] })");
  return json;
}

TEST_F(ManagerGameTest, SavedBallSwitchesTheKickerForOneSecond) {
  Manager_Game& m = openJson(kickerTableJson());
  auto& box = *object("Kicker").getComponent<pl::physics::BoxCollider>();
  ASSERT_TRUE(m.multiBall);
  m.F_InsertCoin_GameStart();
  m.F_Mode_Ball_Saver_On(-1);
  // The saver was turned on without a countdown, so this drain uses it and opens the window. The
  // box turns solid at once and is a trigger again between 0.9 and 1.1 s later.
  drainOne(m);
  EXPECT_FALSE(box.isTrigger) << "the kicker catches while the window is open";
  stepSeconds(0.9);
  EXPECT_FALSE(box.isTrigger);
  stepSeconds(0.2);
  EXPECT_TRUE(box.isTrigger) << "and lets balls pass again after one second";
  m.InitGame_GoToMainMenu();
  EXPECT_TRUE(box.isTrigger);
}

// A game restarted while the kicker is switched gets it back letting balls pass.
TEST_F(ManagerGameTest, NewGameSwitchesTheKickerBack) {
  // The lambdas capture nothing, so they convert to plain function pointers. They get the fixture
  // as a parameter instead, which works because drainOne is public.
  struct Case { const char* what; void (*switchIt)(Manager_Game&, ManagerGameTest&); };
  const Case cases[] = {
      {"saved-ball window", [](Manager_Game& m, ManagerGameTest& t) { m.F_Mode_Ball_Saver_On(-1); t.drainOne(m); }},
      {"multiball serving", [](Manager_Game& m, ManagerGameTest&) { m.F_MultiBall(); }},
      {"both", [](Manager_Game& m, ManagerGameTest& t) {
         m.F_MultiBall();
         m.F_Mode_Ball_Saver_On(-1);
         t.drainOne(m);
       }},
  };
  for (const Case& c : cases) {
    Manager_Game& m = openJson(kickerTableJson());
    auto& box = *object("Kicker").getComponent<pl::physics::BoxCollider>();
    m.F_InsertCoin_GameStart();
    c.switchIt(m, *this);
    frames(1);
    m.F_InsertCoin_GameStart();
    EXPECT_TRUE(box.isTrigger) << c.what;
    // Two seconds exceed the one-second window. A timer left over from the old game would switch
    // the box within that time and leave it solid in the new one.
    stepSeconds(2);
    EXPECT_TRUE(box.isTrigger) << c.what << ": nothing switches it again later";
    EXPECT_EQ(balls(), 1) << c.what;
  }
}

TEST_F(ManagerGameTest, NewGameDropsTheTiltLockAndAPendingMultiball) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  // The first nudge gives the warning, b_Tilt 1, and the second, while the warning still runs,
  // gives the tilt, b_Tilt 2. The last press of the test must read 1 again, which shows that both
  // the lock and the old warning are gone.
  press("t");
  press("t");
  ASSERT_EQ(m.b_Tilt, 2);
  // One second of the 3 s start delay passes before the new coin. The 5 s that follow would have
  // covered the remaining delay and the serving of balls, so a surviving request would show up as
  // extra balls.
  m.F_Mission_MultiBall(1, 2);
  stepSeconds(1);

  m.F_InsertCoin_GameStart();
  EXPECT_EQ(m.b_Tilt, 0);
  EXPECT_FALSE(m.TimeToWaitBeforeMultiBallStart);
  stepSeconds(5);
  EXPECT_FALSE(m.Multi_Ball) << "the old request serves no balls into the new game";
  EXPECT_EQ(balls(), 1);
  press("t");
  EXPECT_EQ(m.b_Tilt, 1) << "nudging works from the first ball";
}

TEST_F(ManagerGameTest, LampShowsRestartAfterAllButOneEndReportsAndShowZeroFillsItself) {
  std::string json = tableJson({.texts = 17, .spawn = true, .panel = false,
                                .extraManagerFields = R"(, "AnimDemoPlayfield": 1, "leds_Multi": [
                                  { "obj": [null], "num_pattern": [0] },
                                  { "obj": ["G1", "G2", "G1"], "num_pattern": [2, 3, 4] },
                                  { "obj": ["G2"], "num_pattern": [1] } ])"});
  // Show 0 is given with a single null entry. The manager fills it from the scene by tag: M1
  // first, then the two lamp groups, which makes three entries.
  json.insert(json.rfind(']'), R"(, { "name": "M1", "tag": "Missions" }, { "name": "G1", "tag": "Leds_Groups" },
      { "name": "G2", "tag": "Leds_Groups" })");
  load(json, "Table_1");
  frames(1);
  Manager_Game& m = *object("Manager_Game").getComponent<Manager_Game>();
  ASSERT_EQ(m.leds_Multi[0].obj.size(), 3u) << "missions first, then lamp groups";
  EXPECT_EQ(m.leds_Multi[0].obj[0].get(), &object("M1"));
  EXPECT_EQ(m.leds_Multi[0].obj[2].get(), &object("G2"));
  EXPECT_EQ(m.tmp_count, 3);
  EXPECT_EQ(m.HowManyAnimation(), 3);
  EXPECT_EQ(m.AnimInProgress, 1) << "the attract show started after the first frame";

  // Show 0 has three entries, so two end reports complete it and the attract show, number 1,
  // starts again with its counter at 0. The first report alone leaves show 0 running.
  m.PlayMultiLeds(0);
  m.checkGlobalAnimationEnded();
  EXPECT_EQ(m.AnimInProgress, 0);
  m.checkGlobalAnimationEnded();
  EXPECT_EQ(m.AnimInProgress, 1) << "N - 1 end reports restart the attract show";
  EXPECT_EQ(m.globAnimCount, 0);

  // For a show of one entry N - 1 is 0. Five reports leave it in progress, so it has to be
  // replaced by starting another show.
  m.PlayMultiLeds(2);
  for (int i = 0; i < 5; ++i) m.checkGlobalAnimationEnded();
  EXPECT_EQ(m.AnimInProgress, 2) << "a show of one entry never restarts by itself";
}

TEST_F(ManagerGameTest, BallSaverCountdown) {
  Manager_Game& m = open();
  m.F_Mode_Ball_Saver_On(5);
  stepSeconds(4.9);
  EXPECT_TRUE(m.Ball_Saver_State());
  stepSeconds(0.2);
  EXPECT_FALSE(m.Ball_Saver_State());

  m.F_Mode_Ball_Saver_On(-1);
  stepSeconds(10);
  EXPECT_TRUE(m.Ball_Saver_State()) << "-1 keeps it until used";
  // The saver set with -1 would otherwise stay on into the next part and hide whether the new
  // countdown had started it.
  m.F_Mode_Ball_Saver_Off();

  m.F_Mode_Ball_Saver_On(5);
  stepSeconds(2);
  // At this point 3 of the 5 seconds remain. Giving -1 while a countdown runs doesn't cancel it
  // but cuts it to one second, so the saver is gone between 0.9 and 1.1 s later.
  m.F_Mode_Ball_Saver_On(-1);
  stepSeconds(0.9);
  EXPECT_TRUE(m.Ball_Saver_State());
  stepSeconds(0.2);
  EXPECT_FALSE(m.Ball_Saver_State()) << "a running countdown ends one second after -1";
}

TEST_F(ManagerGameTest, DebugModeSwitchesDoNothingWhilePaused) {
  // Each row names one switch, a step that brings the table into a state where the switch has a
  // visible effect, and the value to watch. Turning the saver off, for example, needs it on first,
  // or the value could not change.
  struct Op { const char* name; void (*prepare)(Manager_Game&); void (*call)(Manager_Game&); int (*state)(Manager_Game&); };
  const Op ops[] = {
      {"F_ExtraBall", [](Manager_Game&) {}, [](Manager_Game& m) { m.F_ExtraBall(); },
       [](Manager_Game& m) { return int{m.b_ExtraBall}; }},
      {"F_Ball_Saver_On", [](Manager_Game&) {}, [](Manager_Game& m) { m.F_Ball_Saver_On(); },
       [](Manager_Game& m) { return int{m.b_Ball_Saver}; }},
      {"F_Ball_Saver_Off", [](Manager_Game& m) { m.F_Mode_Ball_Saver_On(-1); },
       [](Manager_Game& m) { m.F_Ball_Saver_Off(); }, [](Manager_Game& m) { return int{m.b_Ball_Saver}; }},
      {"F_MultiBall", [](Manager_Game&) {}, [](Manager_Game& m) { m.F_MultiBall(); },
       [](Manager_Game& m) { return int{m.Multi_Ball}; }},
      {"F_NewBall", [](Manager_Game&) {}, [](Manager_Game& m) { m.F_NewBall(); },
       [](Manager_Game& m) { return m.Number_Of_Ball_On_Board; }},
      {"a coin", [](Manager_Game&) {}, [](Manager_Game& m) { m.F_InsertCoin_GameStart(); },
       [](Manager_Game& m) { return int{m.b_Game}; }},
  };
  for (const Op& op : ops) {
    Manager_Game& m = open();
    // The coin row must start without a game, since its watched value is b_Game. Comparing through
    // string_view compares the characters; two const char* would compare addresses.
    if (std::string_view(op.name) != "a coin") m.F_InsertCoin_GameStart();
    op.prepare(m);
    const int before = op.state(m);
    // Pause_Game toggles, so the second call below resumes play. Making the same call in both
    // states shows that the pause blocked it, not a row that has no effect at all.
    m.Pause_Game();
    op.call(m);
    EXPECT_EQ(op.state(m), before) << op.name << " while paused";
    m.Pause_Game();
    op.call(m);
    EXPECT_NE(op.state(m), before) << op.name << " when playing";
  }
}

TEST_F(ManagerGameTest, RewardsCollectedAtTheDrain) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  // With one life left this drain would end the game, but the rewards are collected first. Life
  // rises from 3 to 5 and the lives in play are taken from Life, not added to: 5 less the drained
  // ball is 4, whereas 1 + 2 - 1 would give 2.
  m.tmp_Life = 1;
  prefs().setInt("Extralife", 2);
  prefs().setInt("Multiplier", 6);
  m.F_Mode_BONUS_Counter();
  drainOne(m);
  EXPECT_EQ(m.Life, 5);
  EXPECT_EQ(m.tmp_Life, 4) << "the drain uses one of the new lives";
  // One hit at base 100 with the rewarded multiplier of 6. Both keys are removed once collected,
  // so the next drain doesn't pay them again.
  EXPECT_EQ(m.tmp_Bonus_Score, 600);
  EXPECT_FALSE(prefs().hasKey("Extralife"));
  EXPECT_FALSE(prefs().hasKey("Multiplier"));
}

TEST_F(ManagerGameTest, MultiplierRewardCountsForTheBallItEndsOrStaysForASavedBall) {
  struct Case { bool saved; int reward; int frozen; int bonus; int multiplierAfter; const char* why; };
  // Each row makes one hit at base 100. A reward of 6 gives 600, and 14 is cut to 10 and gives
  // 1000. In the saved row the drain pays nothing; the multiplier stays at 4 and the hit stays
  // counted for the ball that goes on.
  const Case cases[] = {
      {false, 6, 6, 600, 1, "a drain that ends the ball pays its bonus with the reward"},
      {false, 14, 10, 1000, 1, "the bonus never uses more than x10"},
      {true, 4, 4, 0, 4, "after a saved ball the reward stays for the continuing ball"},
  };
  for (const Case& c : cases) {
    Manager_Game& m = open();
    m.F_InsertCoin_GameStart();
    stepSeconds(3.1);
    if (c.saved) m.F_Mode_Ball_Saver_On(-1);
    m.F_Mode_BONUS_Counter();
    prefs().setInt("Multiplier", c.reward);
    drainOne(m);
    EXPECT_FALSE(prefs().hasKey("Multiplier")) << c.why;
    EXPECT_EQ(m.multiplier, c.multiplierAfter) << c.why;
    EXPECT_EQ(m.tmp_Multiplier, c.frozen) << c.why;
    EXPECT_EQ(m.tmp_Bonus_Score, c.bonus) << c.why;
    EXPECT_EQ(m.BONUS_Global_Hit_Counter, c.saved ? 1 : 0) << c.why;
  }
}

TEST_F(ManagerGameTest, DrainWithOtherBallsLeftOnlyCountsAndCollectsRewards) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  m.F_NewBall();
  m.Add_Info_To_Array("MISSION", 3);
  // Two balls are in play, so this drain doesn't end the ball. The rewards are still collected and
  // switched on, but they aren't used up, because nothing has to be served again.
  prefs().setString("ExtraBall", "Enabled");
  prefs().setString("BallSaver", "Enabled");
  drainOne(m);
  EXPECT_EQ(m.Number_Of_Ball_On_Board, 1);
  EXPECT_EQ(balls(), 1);
  EXPECT_TRUE(m.ExtraBall_State());
  EXPECT_TRUE(m.Ball_Saver_State());
  EXPECT_FALSE(prefs().hasKey("ExtraBall"));
  EXPECT_FALSE(prefs().hasKey("BallSaver"));
  EXPECT_EQ(line("txt_Score"), "MISSION") << "no message of its own";
  EXPECT_TRUE(m.b_Ballout_Part_1);
  EXPECT_EQ(m.Ball_num, 0);
  EXPECT_EQ(m.tmp_Life, 3);
}

TEST_F(ManagerGameTest, EachEndOfBallPartStartsTheNextInTheFrameItEnds) {
  Manager_Game& m = open();
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  m.F_Mode_BONUS_Counter();
  drainOne(m);
  // Counted from the frame after the drain to the one in which part 1 ends. In that same frame
  // part 2 starts and its timer takes its first step, so the timer must equal exactly one frame.
  const int part1 = framesUntil([&] { return m.b_Ballout_Part_1; });
  EXPECT_FALSE(m.b_Ballout_Part_2);
  EXPECT_EQ(m.tmp_Ballout_Time_2, kFrame) << "the bonus part's timer already ran in that frame";
  EXPECT_EQ(line("txt_Score"), "T5\n1T6100 x \n1T7");
  EXPECT_EQ(m.player_Score, 100);
  const int part2 = framesUntil([&] { return m.b_Ballout_Part_2; });
  EXPECT_FALSE(m.b_Ballout_Part_3);
  EXPECT_EQ(m.tmp_Ballout_Time_3, kFrame);
  EXPECT_EQ(line("txt_Score"), "T8\n100");
  const int part3 = framesUntil([&] { return m.b_Ballout_Part_3; });
  // Part 2 is as long as part 1, but its first frame was already run inside the last frame of part
  // 1, so the count comes out one lower. Part 3 starts inside part 2 in the same way, and the two
  // counts agree.
  EXPECT_EQ(part2 + 1, part1) << "equal lengths: the later part had its first frame already";
  EXPECT_EQ(part3, part2);
  EXPECT_EQ(line("txt_Score"), "T9");
  EXPECT_EQ(balls(), 1);
}

// Sums and products that must not wrap, and scene lists that are too short.
TEST_F(ManagerGameTest, ScoreArithmeticSaturatesAndKeepsBonusRaisedScores) {
  Manager_Game& m = open();
  struct Case { int score; int add; int expected; const char* why; };
  // Add_Score stops at 999999999: 999999000 + 5000 would be 1000004000. A score already above the
  // cap, which a bonus can produce, is neither raised nor pulled down by positive points. Negative
  // points lower it as usual, down to INT_MIN at the least.
  const Case cases[] = {
      {999999000, 5000, 999999999, "capped"},
      {999999999, INT_MAX, 999999999, "no 32-bit wrap"},
      {2000000000, 100, 2000000000, "a bonus-raised score is not lowered"},
      {2000000000, -100, 1999999900, "negative points still subtract"},
      {INT_MIN + 5, -100, INT_MIN, "no wrap downwards"},
  };
  for (const Case& c : cases) {
    m.player_Score = c.score;
    m.Add_Score(c.add);
    EXPECT_EQ(m.player_Score, c.expected) << c.why;
  }

  struct Bonus { int base; int hits; int mult; int score; int bonus; int total; };
  // The second row would be 1000000 * 5000 * 10 = 50000000000, far beyond an int, so the bonus
  // stops at INT_MAX. The fourth would be -40000000000 and stops at INT_MIN. The total is held to
  // the int range too, not to the lower cap that Add_Score uses.
  const Bonus bonuses[] = {
      {100, 3, 4, 0, 1200, 1200},
      {1000000, 5000, 10, 0, INT_MAX, INT_MAX},
      {100, 1, 1, INT_MAX - 10, 100, INT_MAX},
      {-2000000000, 2, 10, 0, INT_MIN, INT_MIN},
  };
  for (const Bonus& b : bonuses) {
    // All inputs are set again for each row, because init_Param_After_Ball_Lost freezes the bonus
    // and then resets hits and multiplier. Total_Ball_Score must come after it, since it adds the
    // frozen bonus and reports the sum.
    m.Bonus_Base = b.base;
    m.BONUS_Global_Hit_Counter = b.hits;
    m.multiplier = b.mult;
    m.player_Score = b.score;
    m.init_Param_After_Ball_Lost();
    EXPECT_EQ(m.tmp_Bonus_Score, b.bonus);
    m.Total_Ball_Score();
    EXPECT_EQ(m.player_Score, b.total);
    EXPECT_EQ(reports().back().second, b.total);
  }
}

TEST_F(ManagerGameTest, ShortSceneDataIsLoggedAndSkipped) {
  {
    pl::test::LogCapture logs;
    // Three texts and no start point. A text that isn't there shows as an empty line, and each
    // step of the game has to go on without it.
    Manager_Game& m = open({.texts = 3, .spawn = false, .panel = false, .extraManagerFields = ""});
    EXPECT_TRUE(logs.contains("Txt_Game has 3 texts, text 15 is missing"));
    EXPECT_TRUE(logs.contains("\"Plunger_Spawn\"")) << "the scene check reports it at start";
    m.F_InsertCoin_GameStart();
    EXPECT_TRUE(m.b_Game);
    EXPECT_EQ(m.Number_Of_Ball_On_Board, 0) << "no start point: no ball, no phantom count";
    EXPECT_EQ(line("txt_Score"), "");
    // The count is already 0, so this drain ends the ball without going below it. The end-of-ball
    // parts still run to their end, and Ball_num moves on to 1.
    m.gamePlay(nullptr);
    EXPECT_EQ(m.Number_Of_Ball_On_Board, 0) << "a drain never makes the count negative";
    stepSeconds(6.1);
    EXPECT_EQ(m.Ball_num, 1);
    // Eight seconds cover the 3 s start delay and the serving of two balls. Serving must finish
    // although each attempt fails; if it waited for a ball to appear, Multi_Ball would stay true
    // for good.
    m.F_Mission_MultiBall(4, 2);
    stepSeconds(8);
    EXPECT_FALSE(m.Multi_Ball) << "serving ends even when no ball can be served";
    EXPECT_TRUE(m.Mission_Multi_Ball_Ended);
    EXPECT_FALSE(m.TimeToWaitBeforeMultiBallStart);
    m.PlayMultiLeds(7);
    EXPECT_TRUE(logs.contains("lamp show 7 does not exist"));
    // No multiplier lamps are set in this scene. Nothing is checked afterwards: the two calls have
    // to get through without them.
    m.F_Multiplier();
    m.F_Multiplier();
  }
  {
    pl::test::LogCapture logs;
    Manager_Game& m = open({.texts = 17, .spawn = true, .panel = true, .extraManagerFields = ""});
    m.F_InsertCoin_GameStart();
    EXPECT_TRUE(logs.contains("PosGameUI has 0 values"));
    // Extends the empty list to four values. The next coin can then place the panel, and its pivot
    // reads 14 from the first value.
    m.NewValueForUi(0);
    ASSERT_EQ(m.PosGameUI.size(), 4u);
    m.F_InsertCoin_GameStart();
    EXPECT_EQ(object("G_UI_Game_Interface_Mobile").getComponent<pl::ui::RectTransform>()->getPivot().y, 14.0f);
  }
}

TEST_F(ManagerGameTest, SceneCheckNamesEachBrokenLimit) {
  const std::string json = tableJson({.texts = 5, .spawn = false, .panel = true,
                                      .extraManagerFields = R"(, "btn_UI": [null], "obj_Multiplier_Leds": ["txt_Ball"],
                                        "AnimDemoPlayfield": 3)"});
  // The scene is loaded but no frame is run, as the check reads the scene data alone. The result r
  // must stay alive while its scene is being checked.
  auto r = pl::engine::loadSceneFromText(engine_, json, "t.json", "Broken");
  ASSERT_TRUE(r.ok());
  std::vector<pl::engine::SceneIssue> issues;
  pl::game::checkManagerScene(*r.scene, issues);
  // The issues are joined into one text, so the test depends neither on their order nor on extra
  // issues in between. On a failure the whole text is printed.
  std::string all;
  for (const auto& i : issues) all += i.object + ": " + i.message + "\n";
  for (const char* expected : {"Txt_Game has 5 texts", "btn_UI has 1 buttons", "PosGameUI has 0 values",
                               "\"Plunger_Spawn\"", "AnimDemoPlayfield is lamp show 3", "obj_Multiplier_Leds has 1",
                               "obj_Launcher_MultiBall"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;

  auto good = pl::engine::loadSceneFromText(engine_, R"({"objects": [{"name": "Menu"}]})", "m.json", "Menu");
  issues.clear();
  pl::game::checkManagerScene(*good.scene, issues);
  EXPECT_TRUE(issues.empty()) << "scenes without a table are not checked";
}

TEST_F(ManagerGameTest, KeysNudgeTiltPauseAndStartOnTablesWithoutPanel) {
  Manager_Game& m = open();
  press("t");
  EXPECT_EQ(m.b_Tilt, 0) << "no nudge without a game";
  press("return");
  ASSERT_TRUE(m.b_Game) << "the plunger key inserts the coin on a table without a panel";
  stepSeconds(3.1);
  m.F_Mode_ExtraBall();
  m.F_Mode_Ball_Saver_On(-1);

  press("t");
  EXPECT_EQ(m.b_Tilt, 1);
  EXPECT_EQ(line("txt_Score"), "T1");
  stepSeconds(1.1);
  EXPECT_EQ(m.b_Tilt, 0) << "the warning lapsed";
  // r and f are different nudge keys but count together. The second comes 0.5 s after the first,
  // within the time the warning lasts, and so it tilts. The tilt also takes away the extra ball
  // and the ball saver switched on above.
  press("r");
  stepSeconds(0.5);
  press("f");
  EXPECT_EQ(m.b_Tilt, 2);
  EXPECT_EQ(line("txt_Score"), "T0");
  EXPECT_FALSE(m.ExtraBall_State());
  EXPECT_FALSE(m.Ball_Saver_State());

  press("e");
  EXPECT_TRUE(m.b_Pause);
  // Five seconds would change a running message timer, so exact equality shows that it didn't move
  // at all during the pause.
  const float messageTime = m.tmp_Time;
  stepSeconds(5);
  EXPECT_EQ(m.tmp_Time, messageTime) << "timers stand still while paused";
  m.F_ExtraBall();
  m.F_NewBall();
  EXPECT_FALSE(m.ExtraBall_State());
  EXPECT_EQ(balls(), 1);
  press("e");
  EXPECT_FALSE(m.b_Pause);
}

TEST_F(ManagerGameTest, MenuPanelPositionsAndSelectionThroughPauseAndQuit) {
  Manager_Game& m = open({.texts = 17, .spawn = true, .panel = true,
                          .extraManagerFields = R"(, "PosGameUI": [14, 22, 0])"});
  // The pivot's y tells where the panel stands: 14, the first PosGameUI value, while playing, 22,
  // the second, while paused, and 0, the third, in the menu.
  auto pivotY = [&] { return object("G_UI_Game_Interface_Mobile").getComponent<pl::ui::RectTransform>()->getPivot().y; };
  auto selected = [&] { return m.eventSystem->currentSelectedGameObject(); };
  ASSERT_TRUE(m.eventSystem);

  m.F_Pause_Game();
  EXPECT_FALSE(m.b_Pause) << "no pause without a game on a table with a panel";
  m.F_InsertCoin_GameStart();
  EXPECT_EQ(pivotY(), 14.0f);
  EXPECT_EQ(selected(), nullptr);

  m.F_Pause_Game();
  EXPECT_TRUE(m.b_Pause);
  EXPECT_EQ(pivotY(), 22.0f);
  EXPECT_EQ(selected(), &object("btn_Resume_Game"));

  // The score marks the paused game. The coin may move the panel and clear the selection, but a
  // restart would have set the 10 points back to 0.
  m.Add_Score(10);
  m.F_InsertCoin_GameStart();
  EXPECT_EQ(m.player_Score, 10) << "a coin while paused starts nothing";
  EXPECT_EQ(pivotY(), 14.0f) << "but moves the panel to its playing position";
  EXPECT_EQ(selected(), nullptr);

  m.F_Quit_Yes();
  EXPECT_FALSE(m.b_Pause);
  EXPECT_FALSE(m.b_Game);
  EXPECT_EQ(pivotY(), 0.0f);
  EXPECT_EQ(selected(), &object("btn_InsertCoin"));
}

TEST_F(ManagerGameTest, GameOverShowsThePanelWithTheNameEntryOrRestartSelected) {
  struct Case { bool nameEntry; const char* selected; };
  const Case cases[] = {{true, "Button_Next_Lead"}, {false, "btn_Restart_Yes"}};
  for (const Case& c : cases) {
    std::string json = tableJson({.texts = 17, .spawn = true, .panel = true,
                                  .extraManagerFields = R"(, "PosGameUI": [14, 22, 0])"});
    json.insert(json.rfind(']'), R"(, { "name": "PauseAndView", "children": [{ "name": "btn_Mobile_Pause" }] },
        { "name": "UI_Game_Interface_v2", "children": [{ "name": "Text_Camera" }] })");
    // The name-entry button exists in one of the two cases. When it is in the scene it gets the
    // focus at game over; otherwise the restart button does.
    if (c.nameEntry) json.insert(json.rfind(']'), R"(, { "name": "Button_Next_Lead" })");
    Manager_Game& m = openJson(json);
    Object& panel = object("G_UI_Game_Interface_Mobile");
    m.F_InsertCoin_GameStart();
    // Hidden by hand so that the moment the manager shows it can be seen. The three parts of 2 s
    // end at 6 s, between the two readings at 5.9 and 6.1 s.
    panel.setActive(false);
    m.tmp_Life = 1;
    drainOne(m);
    stepSeconds(5.9);
    EXPECT_FALSE(panel.activeSelf()) << "the panel waits for the end of the total score";
    stepSeconds(0.2);
    EXPECT_FALSE(m.b_Game);
    EXPECT_FALSE(prefs().hasKey("CurrentScore")) << "with a panel its game-over interface stores the score";
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.getComponent<pl::ui::RectTransform>()->getPivot().y, 14.0f);
    EXPECT_EQ(m.eventSystem->currentSelectedGameObject(), &object(c.selected));
    EXPECT_FALSE(object("PauseAndView/btn_Mobile_Pause").activeSelf());
    EXPECT_FALSE(object("UI_Game_Interface_v2/Text_Camera").activeSelf());

    // With the panel shown and nothing selected, the plunger gives the focus back.
    m.F_Quit_Yes();
    m.eventSystem->setSelectedGameObject(nullptr);
    press("return");
    EXPECT_EQ(m.eventSystem->currentSelectedGameObject(), &object("btn_InsertCoin"));
    EXPECT_FALSE(m.b_Game) << "on a table with a panel the plunger inserts no coin";
  }
}

TEST_F(ManagerGameTest, MissionMessagesAndMultiballServing) {
  std::string json = tableJson({.texts = 17, .spawn = true, .panel = false,
                                .extraManagerFields = R"(, "Deactivate_Obj": ["Target"],
                                  "Deactivate_Obj_WhenMultIsFinished": ["Gate"])"});
  json.insert(json.rfind(']'), R"(, { "name": "Mission", "tag": "Missions", "components": [{ "type": "MessageProbe" }] },
    { "name": "Target", "components": [{ "type": "MessageProbe" }] },
    { "name": "Gate", "components": [{ "type": "MessageProbe" }] })");
  load(json, "Table_1");
  Object& mission = object("Mission");
  auto& missionLog = *mission.getComponent<MessageProbe>();
  auto& target = *object("Target").getComponent<MessageProbe>();
  auto& gate = *object("Gate").getComponent<MessageProbe>();
  Manager_Game& m = *object("Manager_Game").getComponent<Manager_Game>();
  frames(1);

  // The mission is registered before the coin, so the start of the game already enables its
  // skillshot. After the ball is lost it is enabled once more for the next ball.
  m.F_Init_Skillshot_Mission(&mission);
  m.F_InsertCoin_GameStart();
  EXPECT_EQ(missionLog.count("StartGame"), 1);
  EXPECT_EQ(missionLog.count("InitLed"), 1);
  EXPECT_EQ(missionLog.count("EnableSkillshot"), 1);
  stepSeconds(3.1);

  m.F_Mission_MultiBall(4, 2);
  EXPECT_EQ(target.count("Activate"), 1);
  EXPECT_EQ(gate.count("Activate"), 1);
  stepSeconds(2.9);
  EXPECT_FALSE(m.Multi_Ball) << "the start delay is 3 s";
  stepSeconds(0.2);
  EXPECT_TRUE(m.Multi_Ball);
  // The game's first ball still lies at the spawn point. It doesn't hold the new one back here,
  // since this ball template has no collider; the launch-lane test adds one.
  stepSeconds(0.1);
  EXPECT_EQ(balls(), 2) << "the first ball comes in the first serving frames";
  stepSeconds(1.0);
  EXPECT_EQ(balls(), 3);
  EXPECT_EQ(m.tmp_ReloadNumber, 0);
  stepSeconds(1.0);
  EXPECT_FALSE(m.Multi_Ball) << "one second after the last ball serving ends";
  EXPECT_TRUE(m.Mission_Multi_Ball_Ended);
  // Game start drops both lists twice (once per mission object, once more), serving's end drops the first.
  EXPECT_EQ(target.count("Desactivate"), 3);
  EXPECT_EQ(gate.count("Desactivate"), 2);

  // Three balls are in play. The first drain leaves two and the multiball goes on; the second
  // leaves one, and that is when the ended flag drops.
  drainOne(m);
  EXPECT_TRUE(m.Mission_Multi_Ball_Ended);
  drainOne(m);
  EXPECT_FALSE(m.Mission_Multi_Ball_Ended) << "back to one ball: the multiball is over";
  m.InitObjAfterMultiball();
  EXPECT_EQ(gate.count("Desactivate"), 3);

  drainOne(m);
  // The drain starts the ball-lost step, and two frames of it must have sent at least two disable
  // messages. AfterBallLost, in contrast, arrives once per ball.
  frames(2);
  EXPECT_EQ(missionLog.count("AfterBallLost"), 1);
  EXPECT_GE(missionLog.count("DisableSkillshot"), 2) << "every frame of the ball-lost step";
  stepSeconds(6.1);
  EXPECT_EQ(missionLog.count("EnableSkillshot"), 2) << "again for the next ball";
}

// A ball is served only into an empty launch lane: a ball still lying at the
// spawn point (within two ball widths) holds the next one back, and serving
// goes on once it has left. Balls served on top of each other wedge in the lane.
TEST_F(ManagerGameTest, MultiballServesOnlyIntoAnEmptyLaunchLane) {
  std::string json = tableJson();
  const std::string plain = R"("Ball": { "name": "Ball", "tag": "Ball" })";
  json.replace(json.find(plain), plain.size(),
               R"("Ball": { "name": "Ball", "tag": "Ball", "components": [{ "type": "SphereCollider", "radius": 0.1 }] })");
  Manager_Game& m = openJson(json);
  m.F_InsertCoin_GameStart();
  stepSeconds(3.1);
  ASSERT_EQ(balls(), 1);
  Object* first = scene().findWithTag("Ball");
  m.F_Mission_MultiBall(4, 2);
  // The 3 s start delay ends after three of these seconds, and for the remaining two the lane is
  // blocked. The count of balls still to serve stays at 2.
  stepSeconds(5.0);
  EXPECT_EQ(balls(), 1) << "the game's ball still lies at the spawn point";
  EXPECT_EQ(m.tmp_ReloadNumber, 2) << "no ball is used up while the lane is full";
  EXPECT_TRUE(m.Multi_Ball) << "serving waits; it does not end";
  // The spawn point is at z = 2 and the radius is 0.1, so two ball widths are 0.4. A distance of
  // 0.35 still blocks the lane, while z = 3 below is a full unit away and frees it.
  first->transform().setPosition({1, 0, 2.35});  // 3.5 radii away: still in the lane's foot
  stepSeconds(1.0);
  EXPECT_EQ(balls(), 1);
  first->transform().setPosition({1, 0, 3});
  stepSeconds(0.1);
  EXPECT_EQ(balls(), 2) << "the lane is clear";
  // The ball just served now blocks the lane itself, so it has to be moved off before the second
  // one can come.
  scene().findAllWithTag("Ball").back()->transform().setPosition({1, 0, 4});
  stepSeconds(1.0);
  EXPECT_EQ(balls(), 3);
  EXPECT_EQ(m.tmp_ReloadNumber, 0);
}

TEST_F(ManagerGameTest, LcdAnimationsFreezeWithThePauseAndGoAtTheCoin) {
  Manager_Game& m = open();
  Object& anim = scene().createObject("Anim");
  anim.setTag("Led_animation");
  auto& animator = anim.addComponent<pl::anim::Animator>();
  anim.addComponent<Anim_On_LCD>();
  m.Pause_Game();
  EXPECT_EQ(animator.getSpeed(), 0.0f);
  m.Pause_Game();
  EXPECT_EQ(animator.getSpeed(), 1.0f);
  m.F_InsertCoin_GameStart();
  EXPECT_EQ(scene().findWithTag("Led_animation"), nullptr);
}

TEST_F(ManagerGameTest, LcdScreenFollowsTheOrientationWithAFixedCamera) {
  int width = 800, height = 600;
  // The source reads width and height by reference in every frame. Changing the local variables is
  // therefore enough to resize the screen for the next frame, and they must outlive the last
  // frames() call.
  pl::input::inputServiceOf(engine_).addSource([&](pl::input::Input& in) {
    pl::input::InputEvent size;
    size.type = pl::input::InputEvent::Type::ScreenSize;
    size.width = width;
    size.height = height;
    in.apply(size);
  });
  load(R"({"objects": [
    { "name": "Cam", "position": [0, 5, -10], "components": [{ "type": "Camera" }] },
    { "name": "LCD", "active": true },
    { "name": "Placer", "components": [{ "type": "LCD_Screen", "lCD_Screen": "LCD", "cam": "Cam",
      "Screen_Position_X": 0.2, "Screen_Position_Y": 0.8, "Screen_Position_Z": 6 }] } ]})");
  frames(1);
  auto& screen = *object("Placer").getComponent<LCD_Screen>();
  auto& cam = *object("Cam").getComponent<pl::render::Camera>();
  // Compares the LCD's world position with a point of the camera's view, where x and y run from 0
  // to 1 across the screen. The depth of 6 is the scene's Screen_Position_Z.
  auto lcdAt = [&](float x, float y) {
    return pl::positionsEqual(object("LCD").transform().position(), cam.viewportToWorldPoint(pl::Vec3{x, y, 6}));
  };
  EXPECT_FALSE(screen.OneTime) << "landscape shows the LCD";
  EXPECT_TRUE(object("LCD").activeSelf());
  EXPECT_TRUE(lcdAt(0.2f, 0.8f)) << "at its scene place in the view";
  // Without a camera follower the camera is fixed: portrait keeps the LCD
  // shown, centred at the top of the view, as on the follower's fixed views.
  width = 600;
  height = 800;
  frames(1);
  EXPECT_TRUE(object("LCD").activeSelf()) << "portrait with a fixed camera shows it";
  EXPECT_TRUE(lcdAt(0.5f, 0.94f)) << "centred at the top";
  // Switched off by hand before the square size, so that an unwanted refresh would show as the LCD
  // coming back on. Its place must also stay the one portrait gave it.
  object("LCD").setActive(false);
  width = height = 700;
  frames(1);
  EXPECT_FALSE(object("LCD").activeSelf()) << "a square screen changes nothing";
  EXPECT_TRUE(lcdAt(0.5f, 0.94f));
  width = 800;
  frames(1);
  EXPECT_TRUE(lcdAt(0.2f, 0.8f)) << "back at its scene place in landscape";
}

TEST_F(ManagerGameTest, LcdAnimationMovesUnderTheLcdContentAndReportsItsFailure) {
  load(R"({"objects": [
    { "name": "LCD_Content", "position": [3, 0, 0] },
    { "name": "Mission", "components": [{ "type": "MessageProbe" }] },
    { "name": "Anim", "tag": "Led_animation", "position": [1, 2, 3],
      "components": [{ "type": "Animator" }, { "type": "Anim_On_LCD", "obj_Manager": "Mission" }] },
    { "name": "Orphan", "components": [{ "type": "Anim_On_LCD" }] } ]})");
  frames(1);
  auto& anim = *object("Anim").getComponent<Anim_On_LCD>();
  // LCD_Content stands at x = 3, so keeping the world position of (1, 2, 3) gives the animation a
  // new local position under its parent. From here on it can be found by the path through that
  // parent.
  anim.MissionStartLCDMobile();
  EXPECT_EQ(object("Anim").parent(), &object("LCD_Content"));
  EXPECT_TRUE(pl::positionsEqual(object("LCD_Content/Anim").transform().position(), pl::Vec3{1, 2, 3}))
      << "the animation keeps its place on screen";
  object("LCD_Content/Anim").send("Mission_End_Fail");
  EXPECT_EQ(object("Mission").getComponent<MessageProbe>()->count("MissionFail"), 1);
  // Orphan has neither an obj_Manager nor an Animator. Both messages must pass without effect, so
  // reaching the lines after them is the check.
  object("Orphan").send("Mission_End_Fail");
  object("Orphan").send("Pause_Anim");
  anim.DestoyAnimGameobject();
  EXPECT_EQ(scene().findWithTag("Led_animation"), nullptr);
}

}  // namespace
