// Escape and Start in a window: Escape pauses a running game through the
// pause key's path and otherwise asks on screen whether to quit; a second
// Escape or the confirm key quits, anything else plays on. Start inserts a
// coin when no game runs and pauses or resumes a game.

#include "app/session_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Manager_Game.h"
#include "platform/input/input_service.h"
#include "platform/ui/text.h"
#include "support/scene_fixture.h"

namespace pinlight {
namespace {

using pl::input::InputEvent;
using pl::input::Key;
using pl::input::PadButton;

// A table without a menu panel: the manager with its LCD lines and a ball start point.
std::string table() {
  std::string texts;
  for (int i = 0; i < 17; ++i) texts += (i ? ",\"T" : "\"T") + std::to_string(i) + "\"";
  return R"({
    "templates": { "Ball": { "name": "Ball", "tag": "Ball" } },
    "objects": [
      { "name": "Manager_Game", "components": [{ "type": "Manager_Game", "ball": "Ball", "Txt_Game": [)" +
         texts + R"(] }, { "type": "Manager_Input_Setting" }] },
      { "name": "txt_Score", "components": [{ "type": "Text" }] },
      { "name": "txt_Ball", "components": [{ "type": "Text" }] },
      { "name": "txt_Timer", "components": [{ "type": "Text" }] },
      { "name": "Plunger_Spawn", "position": [1, 0, 2] }
    ]})";
}

class SessionControlsTest : public pl::test::SceneFixture {
 protected:
  SessionControlsTest() {
    auto& service = pl::input::inputServiceOf(engine_);
    EXPECT_TRUE(service.loadInputMap(engine_));
    service.addSource([this](pl::input::Input& in) {
      for (const InputEvent& e : pending_) in.apply(e);
      pending_.clear();
    });
    controls_ = &engine_.emplaceService<SessionControls>(engine_);
  }
  /// Taps a key (down and up) in the next frame and runs it.
  void tap(Key key) {
    pending_.push_back(InputEvent::keyDown(key));
    pending_.push_back(InputEvent::keyUp(key));
    frames(1);
  }
  /// Presses and lets go of a controller button over two frames.
  void press(PadButton b) {
    pending_.push_back(InputEvent::padButton(0, b, true));
    frames(1);
    pending_.push_back(InputEvent::padButton(0, b, false));
    frames(1);
  }
  Manager_Game& openTable() {
    load(table(), "Table_1");
    frames(2);
    return *object("Manager_Game").getComponent<Manager_Game>();
  }
  bool promptShown() {
    pl::engine::Object* p = scene().find("Quit_Prompt");
    return p && p->activeInHierarchy();
  }

  SessionControls* controls_ = nullptr;
  std::vector<InputEvent> pending_;
};

TEST_F(SessionControlsTest, EscapePausesARunningGameThenAsksAndASecondEscapeQuits) {
  Manager_Game& m = openTable();
  m.F_InsertCoin_GameStart();
  frames(1);
  ASSERT_TRUE(m.b_Game);
  tap(Key::Escape);
  EXPECT_TRUE(m.b_Pause) << "Escape pauses a running game";
  EXPECT_FALSE(controls_->asking());
  EXPECT_FALSE(engine_.quitRequested());

  tap(Key::Escape);
  EXPECT_TRUE(controls_->asking()) << "while paused Escape asks to quit";
  ASSERT_TRUE(promptShown());
  EXPECT_NE(object("Quit_Prompt/Panel/Text").getComponent<pl::ui::Text>()->getText().find("Quit Pinlight?"),
            std::string::npos);
  EXPECT_TRUE(m.b_Pause);
  tap(Key::Escape);
  EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(SessionControlsTest, WithNoGameEscapeAsksAndOnlyEscapeOrConfirmQuits) {
  Manager_Game& m = openTable();
  ASSERT_FALSE(m.b_Game);
  tap(Key::Escape);
  ASSERT_TRUE(controls_->asking());
  EXPECT_FALSE(m.b_Pause) << "asking does not pause the attract show";

  // Any other key plays on; the prompt goes and that key does what it always does.
  tap(Key::E);
  EXPECT_FALSE(controls_->asking());
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(engine_.quitRequested());
  EXPECT_TRUE(m.b_Pause) << "the pause key still reached the table";
  tap(Key::E);

  tap(Key::Escape);
  ASSERT_TRUE(promptShown()) << "asked again";
  tap(Key::Return);
  EXPECT_TRUE(engine_.quitRequested()) << "the confirm key quits";
}

TEST_F(SessionControlsTest, ControllerStartIsCoinAndPauseAndBackIsEscape) {
  Manager_Game& m = openTable();
  press(PadButton::Start);
  EXPECT_TRUE(m.b_Game) << "Start inserts a coin when no game runs";
  EXPECT_FALSE(m.b_Pause);
  press(PadButton::Start);
  EXPECT_TRUE(m.b_Pause) << "Start pauses a game";
  press(PadButton::Start);
  EXPECT_FALSE(m.b_Pause) << "and resumes it";
  EXPECT_TRUE(m.b_Game);

  press(PadButton::Back);
  EXPECT_TRUE(m.b_Pause) << "Back pauses like Escape";
  press(PadButton::Back);
  EXPECT_TRUE(controls_->asking());
  press(PadButton::A);
  EXPECT_TRUE(engine_.quitRequested()) << "A confirms the quit";
}

TEST_F(SessionControlsTest, SceneWithoutATableAsksAndANewSceneDropsThePrompt) {
  load(R"({"objects": [{"name": "Title"}]})", "Menu");
  frames(1);
  tap(Key::Escape);
  EXPECT_TRUE(controls_->asking());
  EXPECT_TRUE(promptShown());
  openTable();
  EXPECT_FALSE(controls_->asking());
  EXPECT_EQ(scene().find("Quit_Prompt"), nullptr);
  tap(Key::Return);
  EXPECT_FALSE(engine_.quitRequested()) << "the confirm key of the old prompt must not quit the new scene";
}

}  // namespace
}  // namespace pinlight
