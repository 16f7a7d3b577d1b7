// A whole run as a player makes it, in scripted key presses on the shipped
// scenes: the consent step, the start-up screen, the menu, a game on Comet,
// the name entry, and back to the menu, whose high-score list shows the new
// entry, also after a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "devices/Spring_Launcher.h"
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
    c.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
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

    // A game: the start card's INSERT COIN, then each ball launched and left to drain.
    run.run(30);
    auto* manager = run.engine().scene()->find("Manager_Game")->getComponent<Manager_Game>();
    EXPECT_EQ(run.selected(), "btn_InsertCoin");
    run.tap(Key::Return);
    run.run(5);
    ASSERT_TRUE(manager->b_Game);
    // Every ball waiting on the plunger is launched; without flipping the game ends by itself.
    auto ballWaits = [&] {
      for (pl::engine::Object* p : run.engine().scene()->findAllWithTag("Plunger"))
        if (const auto* l = p->getComponent<Spring_Launcher>(); l && l->Activate && l->rb_Ball) return true;
      return false;
    };
    for (int pull = 0; pull < 300 && manager->b_Game; ++pull) {
      run.runUntil([&] { return !manager->b_Game || ballWaits(); }, 60 * 120);
      run.run(30);
      if (manager->b_Game && ballWaits()) run.hold(Key::Return, 50);  // pull the plunger, let go
    }
    ASSERT_FALSE(manager->b_Game) << "the lives are spent";
    const int score = manager->player_Score;

    // The game-over card holds the name entry: the wheel starts on A; ADD twice, then SAVE.
    const char* card = "Interface/G_UI_Game_Interface_Mobile/Card_Game_Over/";
    EXPECT_EQ(run.selected(), "Button_Next_Lead");
    EXPECT_EQ(run.textOf((std::string(card) + "PlayerName").c_str()), "-");
    run.tap(Key::Left);
    EXPECT_EQ(run.selected(), "Button_Add");
    run.tap(Key::Return);
    run.tap(Key::Return);
    EXPECT_EQ(run.textOf((std::string(card) + "PlayerName").c_str()), "AA");
    run.tap(Key::Down);
    EXPECT_EQ(run.selected(), "Button_Validate");
    run.tap(Key::Return);
    EXPECT_FALSE(manager->b_Game) << "the key on the card inserted no coin";
    EXPECT_EQ(run.prefs().getInt("CurrentScore"), score) << "SAVE stores the score before the entry";
    const std::string entry = "AA," + std::to_string(score) + ",," + std::to_string(score) + ",";
    EXPECT_NE(run.prefs().getString("Table_Comet_Lead").find(entry), std::string::npos);

    // Back to the menu from the start card: build index 0, which passes on by itself now.
    for (int i = 0; i < 4 && run.selected() != "btn_Menu"; ++i) run.tap(Key::Down);
    ASSERT_EQ(run.selected(), "btn_Menu");
    run.tap(Key::Return);
    ASSERT_TRUE(run.runUntilScene("LCD_Corvik", 30));
    run.tap(Key::Return);
    ASSERT_TRUE(run.runUntilScene("VarnokFullUI", 10));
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
