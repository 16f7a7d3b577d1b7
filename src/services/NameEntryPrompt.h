#pragma once
// Readies a table's name entry when a game ends: the name starts empty, the
// game's score is saved (Manager_Game.Save_Best_Score, which the entry reads
// as "CurrentScore") unless the panel's own buttons do it, and a panel of its
// own is shown. A game abandoned from the pause menu readies nothing.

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
  pl::engine::Ref<pl::ui::Text> scoreText;     ///< scene: shows the game's final score (optional)
  /// scene: save the score when the game ends; off when the panel's buttons call Save_Best_Score
  bool saveScore = true;

  /// Hides the panel (the OK and skip buttons call it).
  void Close();

  void onStart() override;
  void onFrame(float dt) override;

 private:
  void open();
  bool wasPlaying_ = false;
};
