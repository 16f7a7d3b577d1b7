#pragma once
// The unlock rule of a locked table: once the player's best score on another
// table (a preference key, e.g. that table's Manager_Game.BestScoreName)
// reaches a value, the table is unlocked for good. It runs at creation, so put
// it before "ScrollMenu_Manager" in the menu scene: the menu then shows the
// table unlocked at once.

#include <string>

#include "platform/engine/component.h"

class TableUnlockRule : public pl::engine::Component {
 public:
  std::string SceneName;  ///< scene: the table it unlocks (its "<scene>_Lock" key)
  std::string ScoreKey;   ///< scene: the preference key of the score to reach
  int Score = 0;          ///< scene: the score that unlocks it

  /// True when the rule is met (the stored score reaches Score).
  bool met() const;
  void onCreate() override;
};
