#pragma once
// The player of one lamp group: runs a pattern (rows of '1' lit / other dark,
// one character per lamp) on the group's lamps, one row every
// timeBetweenTwoLight seconds, and when the pattern ends reports it to the
// game manager and puts the lamps back into the state the game wants (the
// group's restore mode). Every mission has one; other groups (extra ball and
// ball saver, multiplier, decorative rows) sit on their own objects.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"

class ChangeSpriteRenderer;
class Manager_Game;

/// One pattern: its rows, shown in order.
struct List_Led_Pattern {
  std::vector<std::string> pattern;  ///< row r, character k: '1' lights lamp k
};

PL_DESCRIBE_STRUCT(List_Led_Pattern) { PL_FIELD(pattern); }

class Manager_Led_Animation final : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;

  ObjectRef obj_Game_Manager;                            ///< scene, optional: looked up as "Manager_Game" when unset
  pl::engine::Ref<Manager_Game> gameManager;
  std::vector<ObjectRef> obj_Led;                        ///< scene (or handed over): the lamps, in column order
  std::vector<pl::engine::Ref<ChangeSpriteRenderer>> Led_Renderer;  ///< their lamp components
  std::vector<List_Led_Pattern> list_Led_Pattern{List_Led_Pattern{}};  ///< scene: patterns by number
  bool Led_Anim_isPlaying = false;
  float timeBetweenTwoLight = 0.1f;                      ///< scene: seconds per row (times the time scale)
  float Timer = 0;                                       ///< scaled seconds since the pattern started
  float target = 0;                                      ///< when the next row is due
  int count = 0;                                         ///< next row
  std::string tmp_Last_State;
  int isPlaying_Pattern = 0;                             ///< the running pattern
  bool b_Mission = true;                                 ///< scene: a mission's group (it redraws its lamps)
  bool b_Leds_Grp = false;                               ///< scene: plain group, the last row stays
  bool b_Mission_Leds_Grp = false;                       ///< scene: mission-complete lamps
  bool b_Mission_Leds_Mission_Part = false;              ///< scene: part-in-progress lamps
  bool b_extraBall_or_BallSaver = false;                 ///< scene: lamp 0 extra ball, lamp 1 ball saver
  bool b_Multiplier = false;                             ///< scene: the multiplier lamps x2..x10
  bool b_Pause = false;                                  ///< paused with the game
  float TimeScale = 0;                                   ///< time scale read at start

  /// Takes the lamp list: the own obj_Led when it is not empty, else `tmp_obj_Led`;
  /// gives an empty pattern 0 the default chase.
  void Init_Obj_Led_Animation(const std::vector<ObjectRef>& tmp_obj_Led);
  /// Starts pattern `num` from its first row (ignored while paused or when there is no such pattern).
  void Play_New_Pattern(int num);
  /// Shows row `count` of pattern `num` at once.
  void Animation_Leds(int num);
  /// Lights one lamp per multiplier step of the game manager (x2 = lamp 0).
  void init_Multiplier_Leds();
  /// Toggles / sets / clears the pause.
  void Pause_Anim();
  void Start_Pause_Anim();
  void Stop_Pause_Anim();
  /// Number of patterns.
  int HowManyAnimation();

  void onStart() override;
  void onFrame(float dt) override;

 private:
  void endPattern();
  void setLamp(std::size_t k, bool lit);
  unsigned generation_ = 0;  // patterns started so far
  bool loggedMissingPattern_ = false;
};
