#pragma once
// The high-score panels of a table: the letter wheel and the name entry after
// a game (the validated name and the game's score are appended to the table's
// list in the preferences), and the list display of the main menu (the
// current table's entries, best first, at most MaxScoreDisplay lines).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

class LeaderboardSystem : public pl::engine::Component {
 public:
  using TextRef = pl::engine::Ref<pl::ui::Text>;

  pl::engine::Ref<pl::ui::EventSystem> eventSystem;            ///< "EventSystem", at start
  /// The keys-and-controller settings live on the same EventSystem component.
  pl::engine::Ref<pl::ui::EventSystem> standaloneInputModule;
  int MaxLetter = 5;                   ///< longest name
  std::vector<std::string> arrChara;   ///< scene: the wheel's alphabet; "" is a space
  std::vector<TextRef> txt_Center;     ///< scene: the wheel's window, label i = position cmpt + i
  TextRef txt_PlayerName;              ///< scene: the name typed so far ("-" when empty)
  int OffsetLetter = 4;                ///< which window label holds the selected letter
  int cmpt = 0;                        ///< wheel position in the first label
  int StartChara = 0;                  ///< scene: wheel position at start
  TextRef txt_Leaderboard_Score;                       ///< nothing reads it
  pl::engine::Ref<pl::engine::Object> obj_PauseButton;       ///< nothing reads it
  pl::engine::Ref<pl::engine::Object> obj_PanelLeaderboard;  ///< nothing reads it
  TextRef txt_OnLeaderboard_LCD_Name;  ///< the table's name above the list
  TextRef txt_OnLeaderboard_Name;      ///< name column
  TextRef txt_OnLeaderboard_Position;  ///< position column
  TextRef txt_OnLeaderboard_Score;     ///< score column
  TextRef txt_OnLeaderboard_Loop;      ///< fourth column
  int MaxScoreDisplay = 50;            ///< most entries shown

  void Display_Next_Letter();
  void Display_Last_Letter();
  void Display_Letter();
  void AddLetter();
  void SupprLetter();
  /// Appends the name and the stored "CurrentScore" to the active table's list.
  void Validate();
  /// Rebuilds the list columns for the main menu's current table.
  void UpdateLeaderboard();
  /// The name text as shown.
  std::string PlayerName() const;
  /// The stored "CurrentScore".
  int PlayerScore() const;

  void onStart() override;

 private:
  /// The wheel entry at position k (wrapped); null when the alphabet is empty.
  const std::string* letterAt(int k) const;
  void setName(std::string name);
  std::string name_ = "-";
};
