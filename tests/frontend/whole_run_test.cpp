// A whole run as a player makes it, in scripted key presses on the shipped
// scenes: the consent step, the start-up screen, the menu, a game on Comet,
// the name entry, and back to the menu, whose high-score list shows the new
// entry, also after a restart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "game/Manager_Game.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/scene_fixture.h"

namespace {

using pl::input::Key;

// One launch of the program: an engine on the prefs file, started on build index 0.
class Launch {
 public:
  explicit Launch(const std::string& prefsFile) : engine_(config()) {
    engine_.emplaceService<pl::prefs::PrefsService>(std::make_unique<pl::prefs::Store>(prefsFile));
    pl::services::ServicesConfig services;
    services.settings = pl::services::readServiceSettings(engine_.assets());
    services.settings.advertProvider = "none";
    engine_.emplaceService<pl::services::Services>(engine_, std::move(services));
    auto& input = pl::input::inputServiceOf(engine_);
    input.loadInputMap(engine_);
    input.addSource([this](pl::input::Input& in) {
      for (const auto& e : pending_) in.apply(e);
      pending_.clear();
    });
    engine_.emplaceService<pl::render::RenderService>(
        std::make_unique<pl::render::Renderer>(pl::render::createNullBackend(1280, 720)));
    engine_.scenes().readBuildList();
    EXPECT_TRUE(engine_.scenes().loadNow(engine_.scenes().buildList().front()));
  }

  /// A key held for `frames` frames, then let go.
  void hold(Key k, int frames) {
    pending_.push_back(pl::input::InputEvent::keyDown(k));
    run(frames);
    pending_.push_back(pl::input::InputEvent::keyUp(k));
    run(1);
  }
  void tap(Key k) { hold(k, 2); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine_.runFrame();
  }
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) engine_.runFrame();
    return done();
  }
  bool runUntilScene(const std::string& name, int limit = 1200) {
    return runUntil([&] { return engine_.scenes().activeName() == name; }, limit);
  }
  std::string selected() {
    pl::engine::Object* o = pl::ui::uiOf(*engine_.scene()).selected();
    return o ? o->name() : "(none)";
  }
  std::string textOf(const char* path) {
    pl::engine::Object* o = engine_.scene()->findIncludingInactive(path);
    return o ? o->getComponent<pl::ui::Text>()->getText() : "(no " + std::string(path) + ")";
  }
  pl::engine::Engine& engine() { return engine_; }
  pl::prefs::Store& prefs() { return pl::prefs::storeOf(engine_); }

 private:
  static pl::engine::EngineConfig config() {
    pl::engine::EngineConfig c;
    const char* trial = std::getenv("PL_TRIAL_ASSETS");
    c.assetsRoot = trial ? std::string(trial) : std::string(PL_SOURCE_DIR) + "/assets";
    c.fixedFrameTime = 1.0f / 60;
    c.seed = 7;
    return c;
  }
  pl::engine::Engine engine_;
  std::vector<pl::input::InputEvent> pending_;
};

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pinlight_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    prefsFile_ = (dir_ / "prefs.json").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string prefsFile_;
};

TEST_F(WholeRun, ConsentMenuTableGameNameEntryAndBackToTheMenuList) {
  {
    Launch run(prefsFile_);
    ASSERT_EQ(run.engine().scenes().activeName(), "Consent");
    run.run(2);
    ASSERT_TRUE(pl::services::servicesOf(run.engine()).alert().showing()) << "the first start asks for consent";
    EXPECT_EQ(run.selected(), "Button_1") << "\"Ok\" has the keys";
    run.tap(Key::Return);
    ASSERT_TRUE(run.runUntilScene("LCD_Corvik", 10));
    run.run(30);
    run.tap(Key::Return);  // skips the start-up screen
    ASSERT_TRUE(run.runUntilScene("VarnokFullUI", 10));
    run.run(2);
    EXPECT_EQ(run.selected(), "Button_Play");
    EXPECT_EQ(run.textOf("G_Menu/Canvas_Menu/TableName"), "Comet");
    run.tap(Key::Return);
    ASSERT_TRUE(run.runUntilScene("Table_Comet", 20)) << "loaded in the background";

    // A game of three balls: a coin, then each ball launched and left to drain.
    run.run(30);
    auto* manager = run.engine().scene()->find("Manager_Game")->getComponent<Manager_Game>();
    run.tap(Key::Return);
    run.run(5);
    ASSERT_TRUE(manager->b_Game);
    for (int ball = 0; ball < 3 && manager->b_Game; ++ball) {
      run.run(60);
      run.hold(Key::Return, 50);  // pull the plunger, let go
      ASSERT_TRUE(run.runUntil([&] { return manager->Number_Of_Ball_On_Board == 0; }, 60 * 120)) << "ball " << ball;
      run.runUntil([&] { return !manager->b_Game || manager->Number_Of_Ball_On_Board > 0; }, 60 * 10);
    }
    ASSERT_FALSE(manager->b_Game) << "the lives are spent";
    const int score = run.prefs().getInt("CurrentScore");
    EXPECT_EQ(score, manager->player_Score);

    // The name entry: the wheel starts on A; ADD twice, then SAVE + MENU.
    pl::engine::Object* panel = run.engine().scene()->findIncludingInactive("G_NameEntry/Grp_NameEntry");
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the name entry opens at game over";
    EXPECT_EQ(run.selected(), "Button_Next_Lead");
    run.tap(Key::Left);
    EXPECT_EQ(run.selected(), "Button_Add");
    run.tap(Key::Return);
    run.tap(Key::Return);
    EXPECT_EQ(run.textOf("G_NameEntry/Grp_NameEntry/Card/PlayerName"), "AA");
    run.tap(Key::Down);
    run.tap(Key::Right);
    EXPECT_EQ(run.selected(), "Button_ValidateMenu");
    run.tap(Key::Return);
    EXPECT_FALSE(manager->b_Game) << "the key on the panel inserted no coin";
    ASSERT_TRUE(run.runUntilScene("VarnokFullUI", 10));
    const std::string entry = "AA," + std::to_string(score) + ",," + std::to_string(score) + ",";
    EXPECT_NE(run.prefs().getString("Table_Comet_Lead").find(entry), std::string::npos);
  }

  // After a restart the consent is remembered and the menu's list shows the entry.
  Launch again(prefsFile_);
  ASSERT_TRUE(again.runUntilScene("LCD_Corvik", 5)) << "no dialog the second time";
  again.tap(Key::Return);
  ASSERT_TRUE(again.runUntilScene("VarnokFullUI", 10));
  again.run(2);
  again.tap(Key::Down);
  again.tap(Key::Left);
  again.tap(Key::Left);
  ASSERT_EQ(again.selected(), "Button_HighScores");
  again.tap(Key::Return);
  EXPECT_EQ(again.selected(), "Button_CloseScores") << "the panel takes the keys";
  EXPECT_NE(again.textOf("G_Menu/Grp_CanvasLeaderboard/Card/Column_Name").find("AA"), std::string::npos);
  EXPECT_EQ(again.textOf("G_Menu/Grp_CanvasLeaderboard/Card/TableLabel"), "Comet");
}

}  // namespace
