// The in-game panels: a panel's fades (frame-driven, the fade-in easing by a
// growing fraction, the fade-out by twice it, unclamped), the sprite-group
// fader and the button relay that connects the buttons to the game manager,
// the camera and the scene manager.

#include <cmath>
#include <string>

#include "cameras/camera_rig.h"
#include "frontend/FadeSprite.h"
#include "frontend/MeshDesktopToMobile.h"
#include "frontend/UI.h"
#include "frontend/UI_Call_A_Function.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/panel_group.h"

using namespace pl;

namespace {

// Each test loads these objects into the camera test scene, calls the panel, fader or relay
// directly, then runs frames and compares alphas and flags with values worked out beside the
// calls. The text opens with a comma because it continues an object list that is already begun.
// "Panel" starts hidden at alpha 0 and "Shown" starts visible, so fades can be tried from both
// ends. Speed is a time in seconds: "Shown" with speed 1 gains kFrame a step, "Panel" with its
// default gains kFrame / 2.
constexpr const char* kPanels = R"(,
  {"name": "Panel", "active": false, "components": [
    {"type": "PanelGroup", "alpha": 0, "interactable": false, "blocksInput": false}, {"type": "UI"},
    {"type": "MeshDesktopToMobile"}]},
  {"name": "Shown", "components": [{"type": "PanelGroup"}, {"type": "UI", "speed": 1}]},
  {"name": "Glows", "components": [{"type": "FadeSprite", "ListObject": ["Glow_1", "Glow_2"]}]},
  {"name": "Glow_1", "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0.25, 0]}]},
  {"name": "Glow_2", "components": [{"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 0]}]},
  {"name": "Relay", "components": [{"type": "UI_Call_A_Function", "BlackScreen": "Black"}]},
  {"name": "Black", "active": false},
  {"name": "G_UI_Game_Interface_Mobile", "components": [{"type": "RectTransform", "pivot": [0.5, 0]}]},
  {"name": "G_UI_Game_Interface_Mobile_Part2"},
  {"name": "PauseAndView", "children": [{"name": "btn_Mobile_Pause", "active": false}]})";

class PanelsTest : public pl::test::CameraFixture {
 protected:
  // managerFields is spliced into the manager's JSON, so a non-empty value must begin with a
  // comma. Calling this again loads a fresh scene, and references taken from the earlier one must
  // not be used afterwards.
  void openPanels(const std::string& managerFields = "") {
    pl::test::RigOptions o = pl::test::withObjects(kPanels);
    o.managerFields = managerFields;
    open(o);
  }
  UI& panel(std::string_view name = "Panel") { return comp<UI>(name); }
  ui::PanelGroup& group(std::string_view name = "Panel") { return comp<ui::PanelGroup>(name); }
  UI_Call_A_Function& relay() { return comp<UI_Call_A_Function>("Relay"); }
  FadeSprite& glows() { return comp<FadeSprite>("Glows"); }
  Color glow(int i) { return comp<render::SpriteRenderer>("Glow_" + std::to_string(i)).color; }
};

TEST_F(PanelsTest, FadeInShowsThePanelAndEasesToFullWithoutTouchingInteractable) {
  openPanels();
  panel().F_Fade_In();
  EXPECT_TRUE(object("Panel").activeSelf());
  float t = kFrame / 2, alpha = lerp(0.0f, 1.0f, t);
  EXPECT_FLOAT_EQ(group().getAlpha(), alpha) << "the first step runs inside the call";
  int n = 1;
  // Each step leaves (1 - t) of the remaining distance, so the alpha nears 1 without landing on
  // it. The loop stops once it rounds to 1 at four decimals, about step 45 at 60 frames a second;
  // n < 500 keeps a stuck fade from hanging the test.
  while (std::nearbyint(alpha * 10000.0) < 10000 && n < 500) {
    frames(1);
    ++n;
    t += kFrame / 2;
    alpha = lerp(alpha, 1.0f, t);
    ASSERT_NEAR(group().getAlpha(), alpha, 1e-6f) << "step " << n;
  }
  EXPECT_LT(n, 60) << "the growing fraction ends the fade well before t reaches 1 (2 s)";
  // One more frame lets the fade replace the nearly full alpha with exactly 1, hence EXPECT_EQ
  // below.
  frames(1);
  EXPECT_EQ(group().getAlpha(), 1.0f);
  EXPECT_TRUE(group().blocksInput);
  EXPECT_FALSE(group().interactable) << "the fade-in leaves the interactable flag alone";
}

TEST_F(PanelsTest, FadeOutLerpsByTwiceTheFractionAndHidesThePanel) {
  openPanels();
  panel("Shown").F_Fade_Out();
  // Both flags drop inside the call, before a frame has run, so a fading panel stops taking input
  // at once.
  EXPECT_FALSE(group("Shown").interactable);
  EXPECT_FALSE(group("Shown").blocksInput);
  float t = kFrame, alpha = 1 - 2 * t;
  EXPECT_FLOAT_EQ(group("Shown").getAlpha(), alpha);
  int n = 1;
  while (object("Shown").activeSelf() && n < 500) {
    frames(1);
    ++n;
    t += kFrame;
    // The factor 1 - 2t falls to zero when t reaches 0.5, step 30 at 60 frames a second, and would
    // turn negative after that; max keeps the expected alpha at 0.
    alpha = std::max(0.0f, alpha - alpha * 2 * t);
    if (object("Shown").activeSelf()) {
      ASSERT_NEAR(group("Shown").getAlpha(), alpha, 1e-6f) << "step " << n;
    }
  }
  EXPECT_FALSE(object("Shown").activeSelf());
  EXPECT_EQ(group("Shown").getAlpha(), 0.0f);
}

TEST_F(PanelsTest, FadeInDuringAFadeOutEndsFullyShown) {
  openPanels();
  panel("Shown").F_Fade_Out();
  frames(3);
  ASSERT_LT(group("Shown").getAlpha(), 1.0f);
  panel("Shown").F_Fade_In();
  // Two seconds is longer than either fade at speed 1. A fade-out still running beside the fade-in
  // would have hidden the panel by then.
  stepSeconds(2);
  EXPECT_TRUE(object("Shown").activeSelf());
  EXPECT_EQ(group("Shown").getAlpha(), 1.0f);
}

TEST_F(PanelsTest, AFadeAskedForAgainReplacesTheRunningOne) {
  openPanels();
  panel().F_Fade_In();
  frames(5);
  const float a = group().getAlpha();
  // The second call takes its own first step at once, from alpha a with t back at kFrame / 2; the
  // frame after it is step two.
  panel().F_Fade_In();
  frames(1);
  // One fade from a with a fresh parameter: two frames' growth, not two fades' worth.
  const float t1 = kFrame / 2, t2 = kFrame;
  const float once = lerp(lerp(a, 1.0f, t1), 1.0f, t2);
  EXPECT_NEAR(group().getAlpha(), once, 1e-5f);
}

TEST_F(PanelsTest, FadeOutAtAlphaZeroEndsAtItsFirstStep) {
  openPanels();
  // With nothing left to fade, the step inside the call already hides the panel, so no frame is
  // run before the check.
  group("Shown").setAlpha(0);
  panel("Shown").F_Fade_Out();
  EXPECT_FALSE(object("Shown").activeSelf());
  // A hidden panel stays hidden.
  panel().F_Fade_Out();
  EXPECT_FALSE(object("Panel").activeSelf());
}

TEST_F(PanelsTest, ASpeedOfZeroOrLessFadesAtOnce) {
  for (float speed : {0.0f, -2.0f}) {
    // Reloading for each speed puts the alpha back to 0; otherwise the second pass would start
    // from a full panel and prove nothing.
    openPanels();
    panel().speed = speed;
    panel().F_Fade_In();
    frames(1);
    EXPECT_EQ(group().getAlpha(), 1.0f) << "speed " << speed;
  }
}

TEST_F(PanelsTest, ShowHideAndInteractableSwitches) {
  openPanels();
  panel().F_Activate();
  EXPECT_TRUE(object("Panel").activeSelf());
  EXPECT_EQ(group().getAlpha(), 1.0f);
  EXPECT_TRUE(group().blocksInput);
  // F_Activate sets the object, the alpha and blocksInput, but interactable keeps the false from
  // the scene; it has its own pair of switches.
  EXPECT_FALSE(panel().F_Interactable());
  panel().F_EnableInteractable();
  EXPECT_TRUE(panel().F_Interactable());
  panel().F_DisableInteractable();
  EXPECT_FALSE(group().interactable);
  panel().F_Deactivate();
  EXPECT_FALSE(object("Panel").activeSelf());
  EXPECT_EQ(group().getAlpha(), 0.0f);
  EXPECT_FALSE(group().blocksInput);
  // The _Obj pair switches just the object. The alpha is still 0 from F_Deactivate, so the panel
  // is active yet invisible.
  panel().Activate_Obj();
  EXPECT_TRUE(object("Panel").activeSelf());
  EXPECT_EQ(group().getAlpha(), 0.0f) << "showing alone leaves the alpha";
  panel().Deactivate_Obj();
  EXPECT_FALSE(object("Panel").activeSelf());
}

TEST_F(PanelsTest, SpriteGroupFadesKeepTheirColoursAndTakeTheirTimes) {
  openPanels();
  glows().F_FadeIn();
  int n = 0;
  // b_Fade stays true while a fade runs, so n counts its frames: 0.5 s at 60 frames a second is
  // 30, with one frame of tolerance.
  while (glows().b_Fade && n < 200) { frames(1); ++n; }
  EXPECT_NEAR(n, 30, 1) << "0 to 0.05 in half a second";
  EXPECT_EQ(glow(1), Color(1, 0.5f, 0.25f, 0.05f));
  EXPECT_EQ(glow(2), Color(0.2f, 0.4f, 0.6f, 0.05f));
  glows().F_FadeOut();
  n = 0;
  while (glows().b_Fade && n < 200) { frames(1); ++n; }
  EXPECT_NEAR(n, 3, 1) << "0.05 to 0 in 0.05 seconds";
  EXPECT_EQ(glow(1).a, 0.0f);

  // The alpha set directly is not the group's: a fade starts from its own alpha.
  glows()._alpha = 0.05f;
  // This clears the sprites but leaves _alpha at 0.05, which is already the fade-in's end value.
  // The next fade-in therefore finishes in one frame instead of 30.
  glows().F_InitAlphaToZero();
  EXPECT_EQ(glow(2).a, 0.0f);
  glows().F_FadeIn();
  frames(1);
  EXPECT_EQ(glow(2).a, 0.05f);
  EXPECT_FALSE(glows().b_Fade);
  // This sets the sprites to 0.05, the level a fade-in ends at, and leaves red, green and blue as
  // they were.
  glows().F_InitAlphaToPointOne();
  EXPECT_EQ(glow(1), Color(1, 0.5f, 0.25f, 0.05f));
}

TEST_F(PanelsTest, TheRelayForwardsTheButtonsToTheManagerAndTheCamera) {
  openPanels(R"(, "PosGameUI": [0, 1, 2], "btn_UI": [null, null, null])");
  Manager_Game& m = manager();
  relay().Debug_InsertCoin_GameStart();
  EXPECT_TRUE(m.b_Game);
  relay().Debug_ExtraBall();
  EXPECT_TRUE(m.b_ExtraBall);
  relay().Debug_Ball_Saver_On();
  EXPECT_TRUE(m.b_Ball_Saver);
  relay().Debug_Ball_Saver_Off();
  EXPECT_FALSE(m.b_Ball_Saver);
  // The count is compared with its value before the call, so the test doesn't depend on how many
  // balls the game start put on the board.
  const int balls = m.Number_Of_Ball_On_Board;
  relay().Debug_NewBall();
  EXPECT_EQ(m.Number_Of_Ball_On_Board, balls + 1);
  relay().Debug_ChangeCam();
  EXPECT_EQ(selector().CamView, 2);
  relay().Debug_Pause_Game();
  EXPECT_TRUE(m.b_Pause);
  relay().Debug_NewBall();
  EXPECT_EQ(m.Number_Of_Ball_On_Board, balls + 1) << "the debug buttons do nothing while paused";
  // Answering no just resumes the game. The pause is then entered again, because answering yes has
  // to end both the pause and the game.
  relay().F_Quit_No();
  EXPECT_FALSE(m.b_Pause);
  relay().Debug_Pause_Game();
  relay().F_Quit_Yes();
  EXPECT_FALSE(m.b_Pause);
  EXPECT_FALSE(m.b_Game);
  EXPECT_TRUE(m.LCD_Wait_Start_Game) << "back in the attract state";

  // The pause button starts inactive and the two interface objects start active, so all three
  // checks see a real change.
  relay().DeactivateEventSystem();
  EXPECT_TRUE(object("btn_Mobile_Pause").activeSelf());
  EXPECT_FALSE(object("G_UI_Game_Interface_Mobile").activeSelf());
  EXPECT_FALSE(object("G_UI_Game_Interface_Mobile_Part2").activeSelf());
}

TEST_F(PanelsTest, LeavingTheTableWaitsForTheEndOfTheFrame) {
  openPanels();
  // With a single entry, build index 0 is UiDemo, the scene the menu button must lead to.
  engine_.scenes().setBuildList({"UiDemo"});
  relay().F_GoToMAinMenu();
  EXPECT_TRUE(object("Black").activeSelf()) << "the black cover comes first";
  EXPECT_EQ(scene().name(), "Table_1");
  frames(1);
  EXPECT_EQ(scene().name(), "UiDemo");

  // The first half replaced the table scene, so the relay has to be loaded again before the exit
  // button can be tried.
  openPanels();
  relay().F_Exit_Game();
  EXPECT_FALSE(engine_.quitRequested());
  frames(1);
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
