// Nebula in the shipped menu scene: the second table of the list, locked
// until a score of 50,000 on Comet, then played from the menu.

#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/UIButtons.h"
#include "frontend/frontend_fixture.h"
#include "platform/ui/image.h"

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

}  // namespace
