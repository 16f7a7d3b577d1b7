#pragma once
// Opens a table's name-entry panel when a game ends: the game's score is
// saved first (Manager_Game.Save_Best_Score, which the entry reads as
// "CurrentScore"), the name starts empty, and the panel takes the keys. A
// game abandoned from the pause menu opens nothing.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"

class Manager_Game;
class LeaderboardSystem;

class NameEntryPrompt : public pl::engine::Component {
 public:
  pl::engine::Ref<Manager_Game> manager;       ///< scene: the table's game manager (default: "Manager_Game")
  pl::engine::Ref<LeaderboardSystem> entry;    ///< scene: the name entry (default: "LeaderboardSystem")
  pl::engine::Ref<pl::engine::Object> panel;   ///< scene: shown at game over, hidden by Close
  pl::engine::Ref<pl::ui::Text> scoreText;     ///< scene: shows the game's score (optional)

  /// Hides the panel (the OK and skip buttons call it).
  void Close();

  void onStart() override;
  void onFrame(float dt) override;

 private:
  void open();
  bool wasPlaying_ = false;
};
