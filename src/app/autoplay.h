#pragma once
// The built-in player of `--autoplay`: it inserts a coin, pulls and lets go
// of the plunger and flips when a ball nears a flipper, all through key
// events of the input service, so the game sees it like a person at the
// keyboard. It also keeps the statistics of the run.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"

class Flippers;
class Manager_Game;
class Manager_Input_Setting;
class Spring_Launcher;
namespace pl::ui {
class UiSystem;
}

namespace pinlight {

/// What the player saw during a run.
struct AutoplayStats {
  int games = 0;            ///< coins that started a game
  int gamesFinished = 0;    ///< games that ended (lives spent)
  int ballsServed = 0;      ///< balls that appeared on the table
  int drains = 0;           ///< balls that left through the bottom of the table
  int flips = 0;            ///< flipper presses
  int launches = 0;         ///< plunger releases
  int bestScore = 0;        ///< highest score seen in any game
  int lastScore = 0;        ///< score of the last game when it ended (or now)
  double longestBall = 0;   ///< seconds from serve to drain of the longest-lived ball
  double ballSeconds = 0;   ///< serve-to-drain seconds of all drained balls (their mean is the average ball)
  std::int64_t totalScore = 0;  ///< final scores of the finished games plus the running game's score
  // Scoring hits per device kind, summed over the table's devices.
  int bumperHits = 0;
  int slingshotHits = 0;
  int targetHits = 0;
  int rolloverHits = 0;
  int spinnerTurns = 0;
  int holeCatches = 0;      ///< balls caught by kickout holes and kickbacks
  int switchHits = 0;       ///< mechanical switches touched
  int lampsLit = 0;         ///< lamps seen switching from dark to lit
  int lampsUnlit = 0;       ///< lamps seen switching from lit to dark
  int leftTable = 0;        ///< balls seen outside the table's bounds
  int missionsStarted = 0;  ///< missions whose timed phase began
  int missionsCompleted = 0;  ///< missions completed (a mission multiball played to its end included)
  int missionsFailed = 0;   ///< missions failed (time limit, LCD animation)
  int cradles = 0;          ///< balls caught and held at rest on a raised bat
  int aimedShots = 0;       ///< flips from a cradle timed to send the ball at a mission's device
  std::string firstEscape;  ///< where and when the first such ball was seen
  int nanBalls = 0;         ///< balls whose position was ever NaN or infinite
  std::string firstNan;     ///< when the first such ball was seen
  double longestLive = 0;   ///< seconds the longest-lived ball has been (or was) in play without draining
  int stuckBalls = 0;       ///< balls in play longer than kStuckSeconds without draining
  /// A ball in play this long has not drained for good (a trap in the table).
  static constexpr double kStuckSeconds = 300;
  /// True when the run saw a ball leave the table, a NaN position or a stuck ball.
  bool failed() const { return leftTable > 0 || nanBalls > 0 || stuckBalls > 0; }
};

class Autoplayer {
 public:
  /// Plays on whichever scene `engine` runs; `seed` varies the pull depth and
  /// reaction times; `skill` runs from 0 (a novice: lets a quarter of the balls
  /// pass a bat and sees them late) to 1 (reacts to every ball). Above the
  /// default skill the player also catches slow balls on a raised bat and
  /// aims the shot from the cradle at the devices of the missions, the more
  /// reliably the higher the skill; at the default and below it only flips.
  Autoplayer(pl::engine::Engine& engine, std::uint64_t seed, float skill = kDefaultSkill);
  /// The skill of --autoplay when none is given.
  static constexpr float kDefaultSkill = 0.5f;
  float skill() const { return skill_; }
  /// Share of the cradle and aiming technique, 0 up to the default skill, 1 at skill 1.
  float technique() const { return technique_; }
  /// Adds the player as an event source of the engine's input service (call
  /// once, before running); returns the source's number there.
  std::size_t attach();
  /// The statistics so far.
  const AutoplayStats& stats() const { return stats_; }

  /// Where the lower flippers are in the table frame (x across, z up the table).
  struct FlipperLine {
    bool found = false;
    float z = 0;                 ///< the flippers' pivots, on average
    float leftX = 0, rightX = 0; ///< the outer pivots: a ball past them went down an outlane
  };
  /// A ball that drained: where it last crossed the flipper line.
  struct Drain {
    float crossX = 0;     ///< x when it last went below the flipper line (NaN when it never did)
    double seconds = 0;   ///< from its serve to the drain
  };
  const FlipperLine& flipperLine() const { return flipperLine_; }
  /// Drains since the last call of takeDrains(), oldest first (only while counted).
  std::vector<Drain> takeDrains();
  /// Counts drains in takeDrains() from now on (off by default: nothing is kept).
  void logDrains(bool on) { logDrains_ = on; }
  /// The balls' positions in the table frame this frame.
  void ballPositions(std::vector<pl::Vec3>& out) const;
  /// The table's bounds in its frame (what counts as on the table), when found.
  bool tableBounds(pl::Vec3& min, pl::Vec3& max) const;
  /// The playfield's frame, null before the player saw a table.
  const pl::engine::Object* tableFrame() const { return table_.get(); }
  /// The summary as printed after a headless run (several lines).
  std::string summary() const;

 private:
  struct TrackedBall {
    pl::engine::Ref<pl::engine::Object> object;
    double servedAt = 0;
    pl::Vec3 lastLocal;  // in the table frame
    bool escaped = false;
    bool nan = false;
    bool stuck = false;
    float crossX = std::numeric_limits<float>::quiet_NaN();
    float prevZ = std::numeric_limits<float>::quiet_NaN();
  };
  void feed(pl::input::Input& input);
  // A left click at the middle of `target`'s button, when nothing covers it.
  bool clickButton(pl::input::Input& input, pl::ui::UiSystem& ui, const pl::engine::Object& target);
  void press(pl::input::Input& input, pl::input::Key key, bool down);
  void findTable(pl::engine::Scene& scene);
  void trackBalls(pl::engine::Scene& scene, double now);
  void playPlunger(pl::input::Input& input, double now);
  void playFlippers(pl::input::Input& input, double now);
  // Cradles and aimed shots (autoplay_shots.cpp); only with technique_ > 0.
  void playShots(pl::input::Input& input, double now);
  void learnShots(double now);
  void aimTarget(const pl::Vec3& from, int side, float& along);
  void countDevices();
  void countMissions();
  float random01();

  pl::engine::Engine& engine_;
  std::uint64_t rng_;
  float skill_;
  float missChance_;  // share of approaching balls let pass
  float lead_;        // seconds ahead a ball is seen coming
  float technique_;   // 0 at and below the default skill, 1 at skill 1
  AutoplayStats stats_;
  const pl::engine::Scene* scene_ = nullptr;  // the scene the cached lookups belong to
  // Resolved once per scene, so that a frame of play looks nothing up by name or tag.
  pl::engine::Ref<Manager_Game> manager_;
  pl::engine::Ref<Manager_Input_Setting> bindings_;
  std::vector<pl::engine::Ref<Flippers>> flippers_;
  std::vector<pl::engine::Ref<Spring_Launcher>> plungers_;
  std::vector<pl::engine::Object*> found_;     // balls of this frame (storage reused)
  pl::engine::Ref<pl::engine::Object> table_;    // frame of the playfield (the flippers' parent chain root)
  pl::Vec3 boundsMin_, boundsMax_;                   // table bounds in that frame
  bool haveBounds_ = false;
  std::vector<TrackedBall> balls_;
  FlipperLine flipperLine_;
  bool logDrains_ = false;
  std::vector<Drain> drainLog_;
  bool held_[3] = {false, false, false};         // plunger, left flipper, right flipper
  double heldSince_[3] = {0, 0, 0};
  bool wanted_[3] = {false, false, false};       // a ball was over the bat in the previous frame
  bool react_[3] = {true, true, true};           // the player reacts to the current approach
  // What the player learned of its own shots: per side and per place of the
  // ball along the bat at the flip, the mean direction the ball left in
  // (radians from straight up the table, positive towards +x).
  // Only shots from a cradle are learned: a moving ball leaves the bat otherwise.
  static constexpr int kShotBins = 6;
  struct ShotBin {
    float angle = 0;  // mean direction
    int count = 0;    // shots whose direction was seen
    int drains = 0;   // shots whose ball drained soon after
    int tried = 0;    // shots whose device hits were counted
  };
  ShotBin shots_[3][kShotBins];
  struct PendingShot {
    pl::engine::Ref<pl::engine::Object> ball;
    int bin = -1;
    double at = 0;
    bool seen = false;  // its direction is learned; now watched for a drain
    bool counted = false;  // the devices it hit are counted
  };
  PendingShot pendingShot_[3];
  // The devices the missions count, each with its hit counter; per side and
  // place, how often a shot from there hit each soon after (sized with the table).
  struct AimDevice {
    pl::engine::Ref<pl::engine::Object> object;
    pl::engine::Ref<pl::engine::Component> counter;
    int kind = 0;
  };
  std::vector<AimDevice> aimDevices_;
  std::vector<int> shotHits_;      // [side][place][device]
  std::vector<int> hitsAtShot_;    // [side][device]: the counters when the shot left
  void findAimDevices();
  int hitsOf(const AimDevice& d) const;
  int& shotHits(int side, int bin, std::size_t device) {
    return shotHits_[(static_cast<std::size_t>(side) * kShotBins + static_cast<std::size_t>(bin)) * aimDevices_.size() + device];
  }
  // A cradle per side: catching (bat up, ball coming), held (ball at rest on
  // the raised bat), rolling (bat let down, flip when the ball reaches aimAt).
  enum class Cradle { None, Catching, Held, Rolling };
  struct CradleState {
    Cradle mode = Cradle::None;
    pl::engine::Ref<pl::engine::Object> ball;
    pl::engine::Ref<Flippers> bat;
    double since = 0;      // when the current mode began
    double restSince = -1; // when a caught ball came to rest (-1: moving)
    double holdFor = 0;    // seconds to keep a held ball before letting it roll
    float aimAt = 0;       // along the bat, from the pivot
    int bin = -1;
    bool decided = false;  // catch-or-not decided for the current approach
  };
  CradleState cradle_[3];
  double coinAt_ = -1;                           // when to insert the next coin
  double pullUntil_ = -1;                        // plunger held until then
  bool wasPlaying_ = false;
  int lastGameScore_ = 0;
  std::int64_t finishedScores_ = 0;              // final scores of the games that ended
  // The table's scoring devices and lamps, found with the table.
  std::vector<pl::engine::Ref<pl::engine::Component>> bumpers_, slingshots_, targets_, rollovers_, spinners_, holes_,
      switches_;
  std::vector<pl::engine::Ref<pl::engine::Component>> lamps_;
  std::vector<bool> lampWasOn_;
  std::vector<pl::engine::Ref<pl::engine::Component>> missions_;  // the mission engines
};

}  // namespace pinlight
