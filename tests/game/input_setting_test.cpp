// Input bindings: the defaults, and button mode switching every consumer of
// the table at the first frame.

#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "game/Manager_Input_Setting.h"

using namespace pl;

namespace {

// The flag is the one difference between the two tables. The conditional needs its parentheses
// because + binds tighter than ?:. The flipper named Both sets both side flags, which makes it
// choose between two bindings.
std::string table(bool buttonMode) {
  return std::string(R"({"objects": [
    {"name": "Manager_Game", "components": [{"type": "AudioSource"},
      {"type": "Manager_Input_Setting", "_Input_GetButton": )") + (buttonMode ? "true" : "false") + R"(,
       "Flipper_Left": "Flipper_Left", "Flipper_Right": "Flipper_Right", "Plunger": "Plunger"},
      {"type": "Manager_Game"}]},
    {"name": "Left", "tag": "Flipper", "components": [{"type": "Flippers", "b_Flipper_Left": true}]},
    {"name": "Right", "tag": "Flipper", "components": [{"type": "Flippers", "b_Flipper_Right": true}]},
    {"name": "Both", "tag": "Flipper", "components": [{"type": "Flippers", "b_Flipper_Left": true, "b_Flipper_Right": true}]},
    {"name": "Plunger", "tag": "Plunger", "components": [{"type": "Spring_Launcher"}]}
  ]})";
}

class InputSettingTest : public pl::test::DeviceFixture {};

TEST_F(InputSettingTest, DefaultsAndAccessors) {
  // The scene sets no binding, so the accessors return the component's own defaults.
  load(R"({"objects": [{"name": "Manager_Game", "components": [{"type": "Manager_Input_Setting"}]}]})");
  const auto& b = comp<Manager_Input_Setting>("Manager_Game");
  EXPECT_FALSE(b._Input_GetButton);
  const std::pair<std::string, std::string> cases[] = {
      {b.F_flipper_Left(), "left shift"}, {b.F_flipper_Right(), "right shift"}, {b.F_Plunger(), "return"},
      {b.F_Pause_Game(), "e"}, {b.F_Change_Camera(), "c"}, {b.F_Shake_Left(), "r"},
      {b.F_Shake_Right(), "t"}, {b.F_Shake_Up(), "f"}};
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  EXPECT_FALSE(b.F_Debug_Game());
}

TEST_F(InputSettingTest, ButtonModeSwitchesFlippersManagerAndPlungers) {
  // Both passes run in one test, so the button pass also shows that nothing of the key pass stays
  // behind after a new load.
  for (bool buttonMode : {false, true}) {
    SCOPED_TRACE(buttonMode ? "button mode" : "key mode");
    load(table(buttonMode));
    frames(2);
    // The expected names are the same in both passes, so _GetButton is the value that shows which
    // mode reached each consumer.
    EXPECT_EQ(comp<Flippers>("Left")._GetButton, buttonMode);
    EXPECT_EQ(comp<Manager_Game>("Manager_Game")._GetButton, buttonMode);
    EXPECT_EQ(comp<Spring_Launcher>("Plunger")._GetButton, buttonMode);
    // Either way each flipper ends with its side's binding; right wins on both.
    EXPECT_EQ(comp<Flippers>("Left").name_F, "Flipper_Left");
    EXPECT_EQ(comp<Flippers>("Right").name_F, "Flipper_Right");
    EXPECT_EQ(comp<Flippers>("Both").name_F, "Flipper_Right");
    EXPECT_EQ(comp<Spring_Launcher>("Plunger").name_F, "Plunger");
  }
}

TEST_F(InputSettingTest, KeyModeFlipperTakesAChangedKeyBinding) {
  std::string text = table(false);
  // The match is 30 characters long: two quoted names of 14 and the colon and space between them.
  // It has to agree with the spacing in table(); if it doesn't, find() returns npos and replace()
  // throws std::out_of_range. The b_Flipper_Left fields don't match, because the search text
  // starts with a quote.
  text.replace(text.find("\"Flipper_Left\": \"Flipper_Left\""), 30, "\"Flipper_Left\": \"z\"");
  load(text);
  frames(2);
  EXPECT_EQ(comp<Flippers>("Left").name_F, "z");
  EXPECT_FALSE(comp<Flippers>("Left")._GetButton);
}

}  // namespace
