// The main menu: the catalogue's first run, browsing with its wrap and
// thumbnails, locks, the background load with its panel, and the faults of
// stored menu state.

#include <gtest/gtest.h>

#include "frontend/G_HubMenu.h"
#include "frontend/MainMenu.h"
#include "frontend/TableUnlockRule.h"
#include "frontend/UIButtons.h"
#include "frontend_fixture.h"
#include "platform/ui/image.h"

namespace {

using pl::engine::Object;

// Runs MainMenu and UIButtons on a generated catalogue of three tables and checks images, texts,
// active objects, log lines and preferences after each action. A test adjusts MenuOptions,
// menuJson() turns it into scene text, and open() loads that and runs the frame in which the
// components start. The tests press UIButtons, while the current table, the lock flags and the
// picture lists are kept in MainMenu. Preferences for the last table, the score lists and the
// locks carry over from one open() to the next, so reopening acts as a new launch. Play starts a
// background load that needs further frames before the scene changes.
struct MenuOptions {
  // The string members are raw JSON pasted into the scene as they stand, so a test can make a list
  // short or empty. "NoSuchTable" is a scene that cannot be loaded, for the failed-load test.
  std::string scenes = R"(["EngineDemo", "NoSuchTable", "UiDemo"])";
  std::string locks = "[true, true, false]";
  // Awkward on purpose: three names against two scores, and a name holding both "," and "<". The
  // third table has no element, so nothing is seeded for it.
  std::string lead = R"([{"Names": ["AA", "B,B<", "CC"], "Score": [10, 20]}, {"Names": ["ZZ"], "Score": [5]}])";
  std::string sprites = R"(["textures/wood.png", "textures/metal.png", "textures/lamp_glow.png"])";
  bool lockOverlay = true;
  // Pasted in front of the first object of the scene, so a value that is not empty has to end with
  // its own comma.
  std::string extraObjects;
};

// The table names, backdrops and scales keep three entries whatever the options say. With
// lockOverlay off, only the reference to the overlay goes; the object "Lock" itself stays in the
// scene.
std::string menuJson(const MenuOptions& o = {}) {
  return R"({"objects": [)" + o.extraObjects + R"(
    {"name": "ScrollMenu_Manager", "components": [{"type": "MainMenu",
      "TableName": ["One", "Two", "Three"], "SceneName": )" + o.scenes + R"(, "UnlockOrLock": )" + o.locks + R"(,
      "TableSpriteList": )" + o.sprites + R"(,
      "TableBackgroundSpriteList": ["textures/wood.png", "textures/metal.png", "textures/lamp_glow.png"],
      "TableVector2SpriteList": [[1, 1], [2, 3], [4, 5]], "LeadName": )" + o.lead +
         (o.lockOverlay ? R"(, "ButtonLock": "Lock")" : "") + R"(,
      "S_LastScene": "Last", "S_CurrentScene": "Current", "S_NextScene": "Next",
      "S_CurrentBackground": "Back", "TextTableName": "Name"}]},
    {"name": "Lock"},
    {"name": "Last", "components": [{"type": "Image"}]},
    {"name": "Current", "components": [{"type": "Image"}]},
    {"name": "Next", "components": [{"type": "Image"}]},
    {"name": "Back", "components": [{"type": "Image"}]},
    {"name": "Name", "components": [{"type": "Text"}]},
    {"name": "Loading", "active": false},
    {"name": "LoadingText", "components": [{"type": "Text"}]},
    {"name": "Button_Play", "components": [{"type": "UIButtons", "S_CurrentBackground": "Back", "TextTableName": "Name",
      "Loading_Screen": "Loading", "LoadingText": "LoadingText"}]},
    {"name": "Button_Next", "components": [{"type": "UIButtons"}]}
  ]})";
}

class MainMenuTest : public pl::test::FrontendFixture {
 protected:
  MainMenu& menu() { return component<MainMenu>("ScrollMenu_Manager"); }
  UIButtons& play() { return component<UIButtons>("Button_Play"); }
  const pl::ui::Texture* shown(const char* image) { return component<pl::ui::Image>(image).texture.get(); }
  // Taken from the menu's own list, so an image is compared by pointer with the very texture it
  // should have been given. The index must lie within the sprite list the test opened with.
  const pl::ui::Texture* thumb(int i) { return menu().TableSpriteList[static_cast<std::size_t>(i)].get(); }
  void open(const MenuOptions& o = {}) {
    load(menuJson(o), "VarnokFullUI");
    frames(1);
  }
};

TEST_F(MainMenuTest, FirstRunSeedsEveryListOnceAsFourFieldsPerEntry) {
  pl::test::LogCapture log;
  open();
  EXPECT_TRUE(log.contains("Start for the first Time"));
  // Storing this key is also what ends the first run: once it is there, the second open() below
  // seeds nothing.
  EXPECT_EQ(prefs().getInt("LastTableLoaded"), 0);
  // Pairs only (the shorter list decides), and a name never holds "," or "<".
  EXPECT_EQ(prefs().getString("EngineDemo_Lead"), "AA,10,,10,BB,20,,20,");
  // In the first list "B,B<" was stored as "BB", and "CC", which has no score beside it, was left
  // out. Each score is written twice, as the text to show and as the total.
  EXPECT_EQ(prefs().getString("NoSuchTable_Lead"), "ZZ,5,,5,");
  EXPECT_FALSE(prefs().hasKey("UiDemo_Lead"));
  // A later launch does not seed again, even after the list changed.
  prefs().setString("EngineDemo_Lead", "ME,1,,1,");
  open();
  EXPECT_EQ(prefs().getString("EngineDemo_Lead"), "ME,1,,1,");
}

TEST_F(MainMenuTest, BrowsingWrapsBothWaysAndStoresEveryStep) {
  open();
  UIButtons& b = play();
  EXPECT_EQ(shown("Current"), thumb(0));
  EXPECT_EQ(textOf("Name"), "One");
  // The fields last and shownNext are the table numbers expected in the side thumbnails: (current
  // + 2) % 3 and (current + 1) % 3, so table 0 has 2 and 1 beside it. The steps run 0, 1, 2, 0
  // forwards and 2, 1, 0 backwards, which crosses the wrap once each way.
  struct Step {
    bool next;
    int current, last, shownNext;
  };
  // After NextScene from the last table the thumbnails show tables 2, 0 and 1.
  const Step steps[] = {{true, 1, 0, 2}, {true, 2, 1, 0}, {true, 0, 2, 1}, {false, 2, 1, 0}, {false, 1, 0, 2},
                        {false, 0, 2, 1}};
  for (const Step& s : steps) {
    if (s.next) b.NextScene();
    else b.LastScene();
    SCOPED_TRACE(testing::Message() << (s.next ? "next" : "last") << " to " << s.current);
    EXPECT_EQ(menu().CurrentScene, s.current);
    EXPECT_EQ(shown("Current"), thumb(s.current));
    EXPECT_EQ(shown("Last"), thumb(s.last));
    EXPECT_EQ(shown("Next"), thumb(s.shownNext));
    EXPECT_EQ(prefs().getInt("LastTableLoaded"), s.current) << "stored whether or not it is played";
    EXPECT_EQ(textOf("Name"), menu().TableName[static_cast<std::size_t>(s.current)]);
    EXPECT_EQ(shown("Back"), menu().TableBackgroundSpriteList[static_cast<std::size_t>(s.current)].get());
  }
  b.NextScene();
  // The pair [2, 3] belongs to table 1 and sets x and y; z is 1.
  EXPECT_EQ(object("Back").transform().localScale(), (pl::Vec3{2, 3, 1})) << "the backdrop takes the table's scale";
  // The table browsed to is the one shown at the next launch.
  open();
  EXPECT_EQ(menu().CurrentScene, 1);
  EXPECT_EQ(shown("Current"), thumb(1));
  EXPECT_EQ(shown("Last"), thumb(0)) << "the neighbours are set at the launch too";
  EXPECT_EQ(shown("Next"), thumb(2));
}

TEST_F(MainMenuTest, ASingleTableShowsItselfInEveryThumbnail) {
  MenuOptions o;
  o.scenes = R"(["EngineDemo"])";
  o.locks = "[true]";
  o.lead = "[]";
  o.sprites = R"(["textures/metal.png"])";
  open(o);
  // With one table the step wraps onto itself, (0 + 1) % 1 = 0. TableName still has three entries
  // here, so the number of tables cannot come from that list.
  play().NextScene();
  EXPECT_EQ(menu().CurrentScene, 0);
  for (const char* image : {"Last", "Current", "Next"}) EXPECT_EQ(shown(image), thumb(0)) << image;
  play().LastScene();
  for (const char* image : {"Last", "Current", "Next"}) EXPECT_EQ(shown(image), thumb(0)) << image;
}

TEST_F(MainMenuTest, StoredStateThatDoesNotFitTheCatalogueIsMended) {
  pl::test::LogCapture log;
  // A stored table past the list (a table removed since): table 0, stored again.
  prefs().setInt("LastTableLoaded", 7);
  open();
  EXPECT_EQ(menu().CurrentScene, 0);
  EXPECT_EQ(prefs().getInt("LastTableLoaded"), 0);
  EXPECT_TRUE(log.contains("the stored table 7 is not one of the 3 tables"));
  // As far out as 7, but on the other side. In C++ -2 % 3 is -2, so wrapping by remainder alone
  // would leave an index in front of the list.
  prefs().setInt("LastTableLoaded", -2);
  open();
  EXPECT_EQ(menu().CurrentScene, 0);

  // Short per-table lists: the missing entries are skipped, nothing reads past them.
  MenuOptions o;
  o.sprites = R"(["textures/wood.png"])";
  open(o);
  // Moves from table 0, the value stored by the mending above, to table 1, which has no thumbnail.
  // Last gets the picture of table 0, and Current keeps that same picture from the launch.
  play().NextScene();
  EXPECT_EQ(menu().CurrentScene, 1);
  EXPECT_EQ(shown("Last"), thumb(0));
  EXPECT_EQ(shown("Current"), thumb(0)) << "no thumbnail for table 1: the image stays";

  // No tables at all: browsing does nothing (no modulo by zero), Play loads nothing.
  o.scenes = "[]";
  o.locks = "[]";
  o.lead = "[]";
  // LastTableLoaded is still 1 from the step before, so the empty catalogue also has to bring the
  // current table back to 0.
  open(o);
  play().NextScene();
  play().LastScene();
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  frames(3);
  EXPECT_EQ(menu().CurrentScene, 0);
  EXPECT_EQ(engine_.scenes().activeName(), "VarnokFullUI");
}

TEST_F(MainMenuTest, LocksFollowTheFlagsAndTheRewardAndGuardPlay) {
  pl::test::LogCapture log;
  open();
  // A true flag writes "Unlocked" under the table's key, and a false one writes nothing. A missing
  // key is therefore what a locked table looks like in the store.
  EXPECT_EQ(prefs().getString("EngineDemo_Lock"), "Unlocked");
  EXPECT_FALSE(prefs().hasKey("UiDemo_Lock"));
  EXPECT_FALSE(object("Lock").activeSelf());
  EXPECT_FALSE(play().b_lock);
  // A flagged table is unlocked again at every creation, even if its key was removed.
  prefs().deleteKey("EngineDemo_Lock");
  open();
  EXPECT_EQ(prefs().getString("EngineDemo_Lock"), "Unlocked");

  // Table 2 is locked: the overlay shows, the Play button's flag (written by every UIButtons) is set.
  play().LastScene();
  EXPECT_EQ(menu().CurrentScene, 2);
  EXPECT_TRUE(object("Lock").activeSelf());
  EXPECT_TRUE(play().b_lock);
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  // Long enough to notice a load started by mistake: in the background-load test the new scene
  // takes over in the third frame.
  frames(5);
  EXPECT_TRUE(log.contains("Script your code to unlock this Scene"));
  EXPECT_EQ(engine_.scenes().activeName(), "VarnokFullUI") << "a locked table does not load";
  EXPECT_FALSE(object("Loading").activeSelf());

  // Unlocks the table the menu stands on in three places at once: the stored key, the flag in
  // MainMenu and the overlay. That is why Play works below without a reload. The scene text still
  // says false, so the key is what lasts.
  play().F_Reward();
  EXPECT_EQ(prefs().getString("UiDemo_Lock"), "Unlocked");
  EXPECT_FALSE(object("Lock").activeSelf());
  EXPECT_TRUE(menu().UnlockOrLock[2]);
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_TRUE(framesUntilScene("UiDemo", 10));
}

TEST_F(MainMenuTest, WithoutALockOverlayPlayAlwaysLoads) {
  MenuOptions o;
  // Table 2 has no key here and b_lock is true, yet Play has to load it. The same value stops the
  // load in the test above, so b_lock alone does not tell whether Play will work; the overlay
  // reference counts as well.
  o.lockOverlay = false;
  open(o);
  play().LastScene();  // table 2, locked by its key
  EXPECT_TRUE(play().b_lock) << "a scene without a lock overlay always yields true";
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_TRUE(framesUntilScene("UiDemo", 10));
}

TEST_F(MainMenuTest, BackgroundLoadShowsItsProgressAndHandsOverAtNinetyPerCent) {
  open();
  // The label is kept across the scene change, so its last text can be read after the hand-over.
  engine_.keepAcrossScenes(object("LoadingText"));
  pl::ui::Text& label = component<pl::ui::Text>("LoadingText");
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_TRUE(object("Loading").activeSelf());
  EXPECT_EQ(label.getText(), "Loading 0%") << "0 per cent before any progress";
  frames(2);
  // Label and loader are read after the same frame and differ, because the label shows the
  // progress seen before the loader moved on. With 0.9 counted as full, 33% stands for a progress
  // of about 0.3.
  EXPECT_EQ(label.getText(), "Loading 33%") << "the file is read; the scene is built next";
  ASSERT_NE(engine_.scenes().asyncLoad(), nullptr);
  EXPECT_EQ(engine_.scenes().asyncLoad()->progress(), 0.9f) << "held there until activation is allowed";
  // The third frame sees 0.9, writes 100% and allows the activation, and the new scene is the
  // active one by the end of it.
  frames(1);
  EXPECT_EQ(engine_.scenes().activeName(), "EngineDemo");
  EXPECT_EQ(label.getText(), "Loading 100%") << "progress 0.9 shows as 100 per cent, and lets the scene take over";
}

TEST_F(MainMenuTest, AFailedLoadTakesThePanelAwayAndTheMenuStaysUsable) {
  pl::test::LogCapture log;
  open();
  play().NextScene();  // "NoSuchTable", unlocked by its flag
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  // Gives the load time to fail. The panel was shown by the press itself, so the failure has to
  // take it away again or it would stay up over the menu.
  frames(4);
  EXPECT_EQ(engine_.scenes().activeName(), "VarnokFullUI");
  EXPECT_FALSE(object("Loading").activeSelf());
  EXPECT_TRUE(log.contains("the table scene \"NoSuchTable\" could not be loaded"));
  // Goes back to table 0. Whatever makes the menu ignore Play during a load must have been cleared
  // by the failure, or the next press would do nothing.
  play().LastScene();
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_TRUE(framesUntilScene("EngineDemo", 10)) << "another table still loads";
}

TEST_F(MainMenuTest, ASecondPlayPressWhileLoadingStartsNoSecondLoad) {
  open();
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  frames(1);
  ASSERT_NE(engine_.scenes().asyncLoad(), nullptr);
  // The pointer stands for the load in progress. No frame runs between the second press and the
  // comparison, so the first load cannot have ended in between.
  const pl::engine::AsyncSceneLoad* first = engine_.scenes().asyncLoad();
  play().LoadASceneWhenPlayIsPressed_MainMenu();
  EXPECT_EQ(engine_.scenes().asyncLoad(), first);
  EXPECT_TRUE(framesUntilScene("EngineDemo", 10));
}

TEST_F(MainMenuTest, TheUnlockRuleOpensItsTableOnceTheScoreIsReached) {
  MenuOptions o;
  o.extraObjects = R"({"name": "Rule", "components": [{"type": "TableUnlockRule", "SceneName": "UiDemo",
                       "ScoreKey": "EngineDemo_Best", "Score": 5000}]},)";
  // One point short of the rule's 5000. The second launch stands exactly on 5000, so reaching the
  // limit is enough and it need not be passed.
  prefs().setInt("EngineDemo_Best", 4999);
  open(o);
  EXPECT_FALSE(prefs().hasKey("UiDemo_Lock"));
  prefs().setInt("EngineDemo_Best", 5000);
  open(o);
  EXPECT_EQ(prefs().getString("UiDemo_Lock"), "Unlocked");
  play().LastScene();
  // The scene still flags this table as locked, so the menu has to go by the key the rule wrote,
  // and within the same launch.
  EXPECT_FALSE(object("Lock").activeSelf()) << "the menu shows it open at once";
  prefs().setInt("EngineDemo_Best", 0);
  open(o);
  EXPECT_EQ(prefs().getString("UiDemo_Lock"), "Unlocked") << "an unlock is final";
}

TEST_F(MainMenuTest, PanelDirectoryFindsItsPanelsAndTheButtonsShowThem) {
  // No MainMenu is needed here: G_HubMenu looks for its panels by name below its own object, at
  // more than one depth and among inactive objects too. Grp_CanvasLeaderboard occurs twice so that
  // the choice between a direct child and a deeper one shows.
  load(R"({"objects": [
    {"name": "G_Menu", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "G_HubMenu"}], "children": [
      {"name": "Grp_CanvasLeaderboard", "active": false, "components": [{"type": "RectTransform"}]},
      {"name": "Inner", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Quit_Game", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Quit_Scene_InGame", "components": [{"type": "RectTransform"}]},
        {"name": "Button_Pause", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Grp_CanvasLeaderboard", "components": [{"type": "RectTransform"}]}]}]},
    {"name": "Buttons", "components": [{"type": "UIButtons"}]}]})");
  frames(1);
  UIButtons& b = component<UIButtons>("Buttons");
  b.UIButtonActivateLeaderboard();
  EXPECT_TRUE(object("G_Menu/Grp_CanvasLeaderboard").activeSelf()) << "the direct child, not the deeper namesake";
  // The deeper namesake was active from the start, so the check that proves the choice is the one
  // on the direct child, which began inactive.
  EXPECT_TRUE(object("G_Menu/Inner/Grp_CanvasLeaderboard").activeSelf());
  b.UIButtonDeactivateLeaderboard();
  EXPECT_FALSE(object("G_Menu/Grp_CanvasLeaderboard").activeSelf());
  b.UIButtonActivateQuitGameMenu();
  EXPECT_TRUE(object("G_Menu/Inner/Quit_Game").activeSelf()) << "found while it was hidden";
  b.UIButtonDeactivateQuitGameMenu();
  EXPECT_FALSE(object("G_Menu/Inner/Quit_Game").activeSelf());
  // Swaps the two objects: in the scene text Button_Pause starts inactive and Quit_Scene_InGame
  // active, so both checks below see a real change.
  b.UIButtonInitPauseGameButtonSection();
  EXPECT_TRUE(object("G_Menu/Inner/Button_Pause").activeSelf());
  EXPECT_FALSE(object("G_Menu/Inner/Quit_Scene_InGame").activeSelf());
  EXPECT_TRUE(b.Find_GrpMenu());
  // Leaves a request with the engine and returns, so the test can go on and read it.
  b.F_QuitGame();
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
