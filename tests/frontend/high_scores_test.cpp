// The high-score table: the letter wheel and name entry, the stored list
// format, the list display and the faults of a malformed stored list.

#include <gtest/gtest.h>

#include <climits>

#include "frontend_fixture.h"
#include "game/Manager_Game.h"
#include "services/LeaderboardSystem.h"
#include "services/PlayerScoreCompare.h"

namespace {

// Drives LeaderboardSystem through scenes built as JSON text and reads the results from its labels
// and from the preference named after the table's scene plus "_Lead". Name entry runs on a wheel
// of nine labels, the list display on a menu scene whose list is stored beforehand, and the end of
// a game on a small table where Manager_Game saves the score before the entry panel shows it. The
// parts meet in the list format of four comma-ended fields: name, score text, a field left empty
// here, and total. Validate() appends such entries and UpdateLeaderboard() takes them apart, so a
// separator inside a name would break the list.
std::string entryScene(const std::string& alphabet, int start = 0) {
  std::string labels, refs;
  for (int i = 0; i < 9; ++i) {
    labels += R"(, {"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "Text"}]})";
    // These references need commas only between them, while each label object above starts with
    // one because it follows "Name" in the object list.
    refs += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
  }
  return R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "LeaderboardSystem", "components": [{"type": "LeaderboardSystem", "arrChara": )" + alphabet +
         R"(, "StartChara": )" + std::to_string(start) + R"(, "txt_Center": [)" + refs +
         R"(], "txt_PlayerName": "Name"}]},
    {"name": "Name", "components": [{"type": "Text"}]})" + labels + "]}";
}

class NameEntryTest : public pl::test::FrontendFixture {
 protected:
  LeaderboardSystem& board() { return component<LeaderboardSystem>("LeaderboardSystem"); }
  // The scene name is part of the result: Validate() stores under it, so "Table_Test" leads to the
  // key "Table_Test_Lead".
  void open(const std::string& alphabet, int start = 0, const char* sceneName = "Table_Test") {
    load(entryScene(alphabet, start), sceneName);
    frames(1);
  }
  // L4 is the middle of L0 to L8. The wheel position cmpt is the entry shown on L0, so the
  // selected entry is cmpt + 4, wrapped round the alphabet; at cmpt 0 that is entry 4, "E".
  std::string selected() { return textOf("L4"); }
};

// Nine entries, numbered 0 to 8. Entry 7 is empty and is entered as a space; "Z" at 8 makes a wrap
// from 0 easy to see.
const char* kAlphabet = R"(["A", "B", "C", "D", "E", "F", "G", "", "Z"])";

TEST_F(NameEntryTest, TheWheelTurnsBothWaysAndWraps) {
  open(kAlphabet);
  EXPECT_EQ(textOf("Name"), "-");
  EXPECT_EQ(textOf("L0"), "A");
  EXPECT_EQ(selected(), "E") << "the fifth label holds the selected letter";
  board().Display_Last_Letter();
  EXPECT_EQ(board().cmpt, 8) << "back from 0 lands on the last entry";
  EXPECT_EQ(textOf("L0"), "Z");
  board().Display_Next_Letter();
  EXPECT_EQ(board().cmpt, 0) << "forward from the last lands on 0";
  // A start of -3 is not counted back from the end, which would give 6; it goes to entry 8.
  open(kAlphabet, -3);
  EXPECT_EQ(board().cmpt, 8) << "a negative start is the last entry";
}

TEST_F(NameEntryTest, LettersUpToFiveSpaceForAnEmptyEntryAndDeleting) {
  open(kAlphabet);
  board().AddLetter();
  EXPECT_EQ(textOf("Name"), "E");
  // Three steps bring cmpt from 0 to 3, which puts entry 3 + 4 = 7 on the middle label.
  board().Display_Next_Letter();
  board().Display_Next_Letter();
  board().Display_Next_Letter();  // the selected entry is the empty one
  board().AddLetter();
  EXPECT_EQ(board().PlayerName(), "E ");
  // The name has two characters by now, so three of these five additions fill it to five and the
  // last two must be dropped.
  for (int i = 0; i < 5; ++i) board().AddLetter();
  EXPECT_EQ(board().PlayerName(), "E    ") << "a sixth letter changes nothing";
  board().SupprLetter();
  EXPECT_EQ(board().PlayerName(), "E   ");
  // Four characters are left, "E" and three spaces, so three deletions bring back the single
  // letter.
  for (int i = 0; i < 3; ++i) board().SupprLetter();
  EXPECT_EQ(board().PlayerName(), "E");
  board().SupprLetter();
  EXPECT_EQ(board().PlayerName(), "-") << "deleting the last letter gives the empty name";
  // The dash stands for an empty name and was not entered as a letter, so a further deletion has
  // to leave it alone.
  board().SupprLetter();
  EXPECT_EQ(board().PlayerName(), "-");
}

TEST_F(NameEntryTest, ValidateAppendsToTheActiveTablesListWithTheStoredScore) {
  open(kAlphabet, 0, "Table_Test");
  // The score is taken from this preference and not from a running game; here the test writes it
  // in place of Manager_Game.
  prefs().setInt("CurrentScore", 1500);
  board().Validate();
  EXPECT_EQ(prefs().getString("Table_Test_Lead"), "-,1500,,1500,") << "no letter: the name \"-\"";
  // The loop only counts to three and the strings play no part. The wheel is not turned, so each
  // pass adds the "E" from the middle label.
  for (const char* step : {"A", "B", "C"}) {
    (void)step;
    board().AddLetter();
  }
  board().Validate();
  EXPECT_EQ(prefs().getString("Table_Test_Lead"), "-,1500,,1500,EEE,1500,,1500,");
  EXPECT_EQ(board().PlayerScore(), 1500);
}

TEST_F(NameEntryTest, AnAlphabetWithSeparatorsNeverPutsThemInAName) {
  // Three entries on nine labels: the selected one is (cmpt + 4) % 3, so cmpt 0, 1 and 2 select
  // "<", "Q" and "," in turn.
  open(R"([",", "<", "Q"])", 0);
  // Wheel position 4 + 0 wraps to entry 1 ("<"): it is left out, as a space.
  board().AddLetter();
  board().Display_Next_Letter();
  board().AddLetter();  // entry 2: "Q"
  board().Display_Next_Letter();
  board().AddLetter();  // entry 0: ","
  prefs().setInt("CurrentScore", 7);
  board().Validate();
  // Both separators have become spaces around the "Q". A comma kept in the name would shift each
  // field behind it by one when the list is read back.
  EXPECT_EQ(prefs().getString("Table_Test_Lead"), " Q ,7,,7,");
}

TEST_F(NameEntryTest, AnEmptyAlphabetLeavesTheWheelStill) {
  // With no entries there is no length to wrap by, and a remainder by zero must not be reached.
  open("[]");
  board().Display_Next_Letter();
  board().Display_Last_Letter();
  board().AddLetter();
  EXPECT_EQ(board().cmpt, 0);
  EXPECT_EQ(board().PlayerName(), "-");
}

// The list display of the menu: columns of the current table's stored list.
std::string listScene(int max = 50) {
  // The display name "One" and the scene name "T1" differ on purpose: the title shows the first,
  // while the list is stored under "T1_Lead". The MainMenu object is there to supply the current
  // table.
  return R"({"objects": [
    {"name": "ScrollMenu_Manager", "components": [{"type": "MainMenu", "TableName": ["One"], "SceneName": ["T1"],
      "UnlockOrLock": [true]}]},
    {"name": "LeaderboardSystem", "components": [{"type": "LeaderboardSystem", "MaxScoreDisplay": )" +
         std::to_string(max) + R"(,
      "txt_OnLeaderboard_LCD_Name": "Title", "txt_OnLeaderboard_Name": "Names", "txt_OnLeaderboard_Position": "Positions",
      "txt_OnLeaderboard_Score": "Scores", "txt_OnLeaderboard_Loop": "Loops"}]},
    {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Names", "components": [{"type": "Text"}]},
    {"name": "Positions", "components": [{"type": "Text"}]}, {"name": "Scores", "components": [{"type": "Text"}]},
    {"name": "Loops", "components": [{"type": "Text"}]}]})";
}

// What one entry adds to a column. The line break sits inside the colour tag, and the match is
// exact, so a change to either in the display has to be made here too. An empty value still takes
// up a line, which keeps the columns level.
std::string line(const std::string& v) { return "<color=#FFFFFFFF>" + v + "\n</color>"; }

class ScoreListTest : public pl::test::FrontendFixture {
 protected:
  // Both preferences must be written before load(), because the menu looks at them as it starts,
  // and the display is asked for only after the frame that starts the components. Each call loads
  // a fresh scene, so no label text is left from the case before.
  void show(const std::string& stored, int max = 50) {
    prefs().setInt("LastTableLoaded", 0);  // not a first run: nothing is seeded
    prefs().setString("T1_Lead", stored);
    load(listScene(max), "VarnokFullUI");
    frames(1);
    component<LeaderboardSystem>("LeaderboardSystem").UpdateLeaderboard();
  }
};

TEST_F(ScoreListTest, BestTotalFirstWithTheStoredScoreText) {
  // LOW is stored first but its total of 900 is below 1200, so HIGH leads. The order comes from
  // the fourth field; the second may be text such as "1.2k" that is no plain number.
  show("LOW,900,,900,HIGH,1.2k,,1200,");
  EXPECT_EQ(textOf("Title"), "One");
  EXPECT_EQ(textOf("Names"), line("HIGH") + line("LOW"));
  EXPECT_EQ(textOf("Positions"), line("1") + line("2"));
  EXPECT_EQ(textOf("Scores"), line("1.2k") + line("900")) << "the score column shows the stored text";
  EXPECT_EQ(textOf("Loops"), line("") + line(""));
}

TEST_F(ScoreListTest, AtMostMaxScoreDisplayLinesWhileTheStoredListKeepsAll) {
  std::string stored;
  // P0 to P59 are stored with the worst total first. The whole list has to be sorted before it is
  // cut to 50 lines, or P59 would not be at the top.
  for (int i = 0; i < 60; ++i) stored += "P" + std::to_string(i) + "," + std::to_string(i) + ",," + std::to_string(i) + ",";
  show(stored);
  const std::string positions = textOf("Positions");
  EXPECT_NE(positions.find(line("50")), std::string::npos);
  EXPECT_EQ(positions.find(line("51")), std::string::npos);
  EXPECT_EQ(textOf("Names").substr(0, line("P59").size()), line("P59"));
  EXPECT_EQ(prefs().getString("T1_Lead"), stored);
}

TEST_F(ScoreListTest, MalformedEntriesAreSkippedInsteadOfReadPastOrThrowing) {
  struct Case {
    const char* stored;
    std::string names;
  };
  // A bad entry costs only itself: where A is the broken one, B is still listed. In the last case
  // the totals are the limits of a 32-bit int and both are valid; Y has to come first although it
  // is stored second.
  const Case cases[] = {
      {"", ""},                                                         // never played, never seeded
      {"A,10,,10,B,20", line("A")},                                     // a cut-off entry at the end
      {"A,10,,ten,B,20,,20,", line("B")},                               // a total that is not a number
      {"A,10,,99999999999,B,20,,20,", line("B")},                       // a total past 32 bits
      {"A,5,,5", line("A")},                                            // no trailing comma
      {"X,1,,-2147483648,Y,2,,2147483647,", line("Y") + line("X")},     // totals far apart
  };
  for (const Case& c : cases) {
    show(c.stored);
    EXPECT_EQ(textOf("Names"), c.names) << c.stored;
  }
}

TEST(PlayerScoreCompare, OrdersByTotalWithoutOverflow) {
  PlayerScoreCompare low("a", "", "", INT_MIN), high("b", "", "", INT_MAX), same("c", "", "", INT_MAX);
  // INT_MIN - INT_MAX is outside the range of int, so the order must come from comparing the
  // totals.
  EXPECT_LT(low.CompareTo(&high), 0) << "a subtraction would wrap to a positive result";
  EXPECT_GT(high.CompareTo(&low), 0);
  EXPECT_EQ(high.CompareTo(&same), 0);
  // Any entry counts as greater than no entry, with exactly 1 as the result; for the unequal pairs
  // above only the sign is fixed.
  EXPECT_EQ(low.CompareTo(nullptr), 1);
}

}  // namespace

namespace {

// A small table with a name entry that opens at game over.
const char* kTableWithEntry = R"({
  "templates": { "Ball": { "name": "Ball", "tag": "Ball" } },
  "objects": [
    { "name": "Manager_Game", "components": [{ "type": "Manager_Game", "ball": "Ball", "Life": 1,
      "BestScoreName": "Table_Test_BestScore",
      "Txt_Game": ["T0","T1","","B:","T4","T5","T6","T7","T8","T9","T10","T11","T12","T13","T14","T15","T16"] }] },
    { "name": "txt_Score", "components": [{ "type": "Text" }] },
    { "name": "txt_Ball", "components": [{ "type": "Text" }] },
    { "name": "txt_Timer", "components": [{ "type": "Text" }] },
    { "name": "Plunger_Spawn", "position": [1, 0, 2] },
    { "name": "EventSystem", "components": [{ "type": "EventSystem" }] },
    { "name": "LeaderboardSystem", "components": [{ "type": "LeaderboardSystem", "arrChara": ["A", "B", "C", "D", "E"],
      "txt_PlayerName": "Entry/Panel/Name" }] },
    { "name": "Prompt", "components": [{ "type": "NameEntryPrompt", "panel": "Entry/Panel", "scoreText": "Entry/Panel/Score" }] },
    { "name": "Entry", "components": [{ "type": "Canvas" }, { "type": "RectTransform" }], "children": [
      { "name": "Panel", "components": [{ "type": "RectTransform" }, { "type": "ModalPanel", "firstSelected": "Entry/Panel/OK" }],
        "children": [
        { "name": "Name", "components": [{ "type": "Text" }] },
        { "name": "Score", "components": [{ "type": "Text" }] },
        { "name": "OK", "components": [{ "type": "RectTransform" }, { "type": "Image" }, { "type": "Button", "onClick": [
          { "target": "LeaderboardSystem", "message": "Validate" }, { "target": "Prompt", "message": "Close" }] }] }]}]}]})";

class GameOverEntryTest : public pl::test::FrontendFixture {
 protected:
  Manager_Game& manager() { return component<Manager_Game>("Manager_Game"); }
  // The scene gives the manager one life, so a single drained ball ends the game. The score is
  // written once the game is running and before the ball is handed over, because the drain leads
  // to the game over that saves it.
  void playOneBallGame(int score) {
    manager().F_InsertCoin_GameStart();
    frames(1);
    manager().player_Score = score;
    manager().gamePlay(scene().findWithTag("Ball"));
    stepSeconds(7);  // the three-step end-of-ball display, then game over
  }
};

TEST_F(GameOverEntryTest, TheEntryOpensAtGameOverWithTheSavedScoreAndValidatesWithTheKeys) {
  load(kTableWithEntry, "Table_Test");
  frames(1);
  // The scene text does not make the panel inactive, so it is the components that hide it when the
  // scene starts.
  EXPECT_FALSE(object("Entry/Panel").activeSelf());
  playOneBallGame(4200);
  ASSERT_FALSE(manager().b_Game);
  ASSERT_TRUE(object("Entry/Panel").activeSelf());
  EXPECT_EQ(prefs().getInt("CurrentScore"), 4200) << "saved before the entry reads it";
  EXPECT_EQ(prefs().getInt("Table_Test_BestScore"), 4200);
  EXPECT_EQ(textOf("Entry/Panel/Score"), "4200");
  EXPECT_EQ(textOf("Entry/Panel/Name"), "-");
  // No wheel labels are wired up in this scene, yet the selection still works: position 0 + 4 is
  // entry 4 of the five, "E".
  component<LeaderboardSystem>("LeaderboardSystem").AddLetter();
  // The key reaches OK because ModalPanel names that button as its first selection. The button's
  // list runs Validate before Close, so the entry is stored and then the panel goes.
  tapKey(pl::input::Key::Return);  // OK has the keys
  EXPECT_EQ(prefs().getString("Table_Test_Lead"), "E,4200,,4200,");
  EXPECT_FALSE(object("Entry/Panel").activeSelf());

  // The next game's entry starts with an empty name again.
  playOneBallGame(10);
  // The same LeaderboardSystem lives through both games, so the "E" of the first one has to be
  // cleared by the time the entry opens again.
  EXPECT_EQ(textOf("Entry/Panel/Name"), "-");
}

TEST_F(GameOverEntryTest, AGameLeftFromThePauseMenuOpensNoEntry) {
  load(kTableWithEntry, "Table_Test");
  frames(1);
  manager().F_InsertCoin_GameStart();
  frames(2);
  // Leaves a game in progress with its ball still in play. This way out must not pass through the
  // step that opens the entry, and no list key may appear.
  manager().InitGame_GoToMainMenu();
  frames(5);
  EXPECT_FALSE(object("Entry/Panel").activeSelf());
  EXPECT_FALSE(prefs().hasKey("Table_Test_Lead"));
}

}  // namespace
