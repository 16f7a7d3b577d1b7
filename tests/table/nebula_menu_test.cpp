// Nebula in the shipped menu scene: the second table of the list, locked
// until a score of 50,000 on Comet, then played from the menu, its game-over
// card saving a name to Nebula's own high-score list.

#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/UIButtons.h"
#include "frontend/frontend_fixture.h"
#include "game/Manager_Game.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace {

class NebulaInTheMenu : public pl::test::FrontendFixture {
 protected:
  void open() {
    engine_.scenes().readBuildList();
    ASSERT_TRUE(engine_.scenes().loadNow("VarnokFullUI"));
    frames(2);
  }
  MainMenu& menu() { return component<MainMenu>("ScrollMenu_Manager"); }
  UIButtons& play() { return component<UIButtons>("Button_Play"); }
  bool lockShown() { return object("G_Menu/Canvas_Menu/Carousel/Lock").activeSelf(); }
  std::string selected() {
    pl::engine::Object* o = ui().selected();
    return o ? o->name() : "(none)";
  }
  std::string thumbnail(const char* name) {
    const auto& t = component<pl::ui::Image>(std::string("G_Menu/Canvas_Menu/Carousel/") + name).texture;
    return t ? t->name() : "";
  }
};

TEST_F(NebulaInTheMenu, IsTheSecondTableLockedUntilAScoreOnComet) {
  open();
  ASSERT_EQ(menu().SceneName.size(), 2u);
  EXPECT_EQ(menu().SceneName[1], "Table_Nebula");
  EXPECT_EQ(textOf("G_Menu/Canvas_Menu/TableName"), "Comet");
  EXPECT_EQ(thumbnail("Thumb_Next"), "textures/menu_thumb_nebula.png") << "Comet's neighbours are Nebula";
  EXPECT_EQ(thumbnail("Thumb_Last"), "textures/menu_thumb_nebula.png");
  play().NextScene();
  EXPECT_EQ(textOf("G_Menu/Canvas_Menu/TableName"), "Nebula");
  EXPECT_EQ(thumbnail("Thumb_Current"), "textures/menu_thumb_nebula.png");
  EXPECT_TRUE(lockShown());
  EXPECT_TRUE(play().b_lock);
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  frames(60);
  EXPECT_EQ(engine_.scenes().activeName(), "VarnokFullUI") << "a locked table does not load";
}

TEST_F(NebulaInTheMenu, OpensAtFiftyThousandOnCometAndPlays) {
  prefs().setInt("Table_Comet_BestScore", 49999);
  open();
  play().NextScene();
  EXPECT_TRUE(lockShown());
  prefs().setInt("Table_Comet_BestScore", 50000);
  open();
  EXPECT_EQ(textOf("G_Menu/Canvas_Menu/TableName"), "Nebula") << "the menu opens on the table last shown";
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(play().b_lock);
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_TRUE(framesUntilScene("Table_Nebula", 60)) << "loaded in the background";
}

// From the menu's keys to Nebula's name entry: PLAY on the open table, the
// start card's INSERT COIN, the last ball drained, the card's letter wheel.
TEST_F(NebulaInTheMenu, AGamePlayedFromTheMenuSavesItsNameInNebulasList) {
  prefs().setInt("Table_Comet_BestScore", 50000);
  prefs().setInt("LastTableLoaded", 1);
  open();
  ASSERT_EQ(selected(), "Button_Play");
  tapKey(pl::input::Key::Return);
  ASSERT_TRUE(framesUntilScene("Table_Nebula", 60));
  frames(30);
  auto& manager = component<Manager_Game>("Manager_Game");
  ASSERT_EQ(selected(), "btn_InsertCoin");
  tapKey(pl::input::Key::Return);
  frames(5);
  ASSERT_TRUE(manager.b_Game);
  // The last ball, without the saver or an extra ball, drains.
  manager.tmp_Life = 1;
  manager.b_Ball_Saver = manager.b_ExtraBall = false;
  manager.player_Score = 123400;
  manager.gamePlay(scene().findWithTag("Ball"));
  stepSeconds(7);
  ASSERT_FALSE(manager.b_Game);
  const std::string card = "Interface/G_UI_Game_Interface_Mobile/Card_Game_Over/";
  ASSERT_TRUE(object(card).activeInHierarchy());
  EXPECT_EQ(selected(), "Button_Next_Lead");
  tapKey(pl::input::Key::Left);
  ASSERT_EQ(selected(), "Button_Add");
  tapKey(pl::input::Key::Return);
  tapKey(pl::input::Key::Return);
  EXPECT_EQ(textOf(card + "PlayerName"), "AA");
  tapKey(pl::input::Key::Down);
  ASSERT_EQ(selected(), "Button_Validate");
  tapKey(pl::input::Key::Return);
  EXPECT_NE(prefs().getString("Table_Nebula_Lead").find("AA,123400,,123400,"), std::string::npos);
  EXPECT_EQ(prefs().getString("Table_Comet_Lead").find("AA,"), std::string::npos) << "Comet's list is not touched";
}

}  // namespace
