#pragma once
// Reads a table's game state from outside the game: the score, the ball, the
// lives, what the devices and missions counted, the lamps and the LCD lines,
// and a fingerprint of all of it with the balls' and bats' exact motion.
// Replays compare it with what was recorded; the built-in player and the
// table report count with it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Manager_Game;
class Mission_Start;
class ChangeSpriteRenderer;

namespace pinlight {

/// The game's state at one moment, as replays record and check it.
struct GameSummary {
  bool playing = false;          ///< a game is in progress
  int score = 0;                 ///< the running game's score (the last one's after it ended)
  int ball = 0;                  ///< the ball being played, from 1 (0 outside a game)
  int lives = 0;                 ///< balls left in the game, the one in play included
  int tilt = 0;                  ///< 0 normal, 1 warned, 2 tilted
  std::int64_t events = 0;       ///< what the table counted: device hits, mission starts, completions and failures
  std::uint64_t fingerprint = 0; ///< a hash of all of the above, the lamps, the LCD lines, the balls' and bats' motion

  bool operator==(const GameSummary&) const = default;
  /// "score 12,500, ball 2 of a game, 31 events" for messages.
  std::string describe() const;
};

/// One scoring device of the table and what it counted.
struct DeviceCount {
  std::string name;   ///< the object's path in the scene
  std::string kind;   ///< "bumper", "slingshot", "target", "rollover", "spinner", "hole", "switch"
  int hits = 0;
  pl::Vec3 position;  ///< where it stands (world)
};

/// A mission and its counts since the table opened.
struct MissionCount {
  std::string name;  ///< the mission's title (its LCD name), else its object's name
  int started = 0, completed = 0, failed = 0;
};

class TableProbe {
 public:
  /// Finds the game manager, devices, missions and lamps of `scene` (inactive ones too).
  void attach(pl::engine::Scene& scene);
  /// The scene attached (null before attach).
  const pl::engine::Scene* scene() const { return scene_; }
  /// The table's game manager, null on a scene without one.
  Manager_Game* manager() const;
  /// The state now.
  GameSummary summary() const;
  /// The LCD's lines now (timer or message, ball, score), "" for a missing one.
  std::vector<std::string> lcdLines() const;
  /// Each lamp's logical state (lit or dark), in scene order.
  std::vector<bool> lamps() const;
  /// Every scoring device's count now, in scene order.
  std::vector<DeviceCount> devices() const;
  /// Sum of every device's hits.
  std::int64_t deviceHits() const;
  /// Every mission's counts now, in scene order.
  std::vector<MissionCount> missions() const;

 private:
  struct Device {
    pl::engine::Ref<pl::engine::Component> component;
    const char* kind;
    int (*hits)(const pl::engine::Component&);
    std::string name;
  };
  const pl::engine::Scene* scene_ = nullptr;
  pl::engine::Ref<Manager_Game> manager_;
  std::vector<Device> devices_;
  std::vector<pl::engine::Ref<Mission_Start>> missions_;
  std::vector<pl::engine::Ref<ChangeSpriteRenderer>> lamps_;
  std::vector<pl::engine::Ref<pl::engine::Component>> bats_;  // the flippers' hinges
};

}  // namespace pinlight
