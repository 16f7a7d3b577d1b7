#pragma once
// The engine of one mission. It counts the hit reports ("Counter" with the
// device's index) of the devices in its two groups: group 1 is counted in
// phase 1; the hit that completes it starts phase 2 (the mission may pause
// every other mission, starts its time limit and multiball, shows its start
// text), and the last group-2 hit completes the mission: it pays its reward
// and points, shows its texts and feedback, and starts again from group 1.
// It drives its own lamps (group-1 lamps, then group-2 lamps, as one list)
// and writes the LCD through the game manager.
//
// The work is spread over files by concern: Mission_Start.cpp (set-up, the
// hit report, phase-2 start, completion, failure, resets, countdown, lane
// change), Mission_Start_Target.cpp / _Rollover.cpp / _Counting.cpp (the
// handlers per element type), Mission_Start_Bonus.cpp (completion texts,
// random bonus, feedback), Mission_Start_Pause.cpp (pause mode and game
// pause), Mission_Start_Skillshot.cpp (skillshot and kickback).

#include <string>
#include <string_view>
#include <vector>

#include "missions/mission_model.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"

class Bumper_js;
class ChangeSpriteRenderer;
class Manager_Game;
class Manager_Input_Setting;
class Manager_Led_Animation;
class MissionIndex;
class Pause_Mission;
class Rollovers;
class Spinner_LapCounter;
class Target;
class Toys;

class Mission_Start : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;
  using LampRef = pl::engine::Ref<ChangeSpriteRenderer>;
  using ClipAsset = pl::engine::Asset<pl::audio::Clip>;

  Mission_Start();
  ~Mission_Start() override;

  // ---- input and links ----
  bool _GetButton = false;                   ///< lane change from axes instead of keys
  bool DownLeft = false;                     ///< left lane-change axis held
  bool DownRight = false;                    ///< right lane-change axis held
  ObjectRef obj_Game_Manager;                ///< scene, optional: looked up as "Manager_Game"
  pl::engine::Ref<MissionIndex> missionIndex;
  pl::engine::Ref<Manager_Game> gameManager;
  pl::engine::Ref<pl::audio::AudioSource> sound_;
  bool a_Sound_is_Playing_When_Pause_Game_Start = false;
  bool InitMissionWhenBallLost = true;       ///< scene: a lost ball resets the mission
  bool b_PauseMissionMode = true;            ///< scene: phase 2 pauses the others; obeys their pause
  bool b_Pause = false;                      ///< hit reports and per-frame work are ignored

  // ---- group 1 ----
  int HowManyTime_Gpr1 = 3;                  ///< scene: valid group-1 hits needed
  bool Grp_1_Target = true;                  ///< scene
  bool Target_No_Order_Grp_1 = true;         ///< scene
  bool Target_Order_Grp_1 = false;           ///< scene
  std::vector<pl::engine::Ref<Target>> target_Grp_1;
  std::vector<pl::engine::Ref<Target>> target_Grp_2;
  bool Grp_1_Rollover = false;               ///< scene
  bool Rollover_No_Order_Grp_1 = false;      ///< scene
  bool Rollover_Order_Grp_1 = false;         ///< scene
  bool Rollover_Type3_Grp_1 = false;         ///< scene: letter mode
  std::vector<pl::engine::Ref<Rollovers>> Rollover_Grp_1;
  std::vector<pl::engine::Ref<Rollovers>> Rollover_Grp_2;
  bool Rollover_StopMoving = true;           ///< a lane change is accepted only while true
  std::vector<int> LedTmp;
  bool SpecificText = false;                 ///< scene: group-1 rollover progress as the letter text
  std::string Input_name_Left = "m";         ///< replaced at start by the left-flipper binding
  std::string Input_name_Right = "q";        ///< replaced at start by the right-flipper binding
  pl::engine::Ref<Manager_Input_Setting> gameManager_Input;
  bool Grp_1_Bumper = false;                 ///< scene
  std::vector<pl::engine::Ref<Bumper_js>> Bumper_Grp_1;
  std::vector<pl::engine::Ref<Bumper_js>> Bumper_Grp_2;
  bool Grp_1_Spinner = false;                ///< scene
  std::vector<pl::engine::Ref<Spinner_LapCounter>> Spinner_Grp_1;
  std::vector<pl::engine::Ref<Spinner_LapCounter>> Spinner_Grp_2;
  bool Grp_1_Hole = false;                   ///< scene
  // Holes are found by their registered type name "Hole" and their number is
  // read through the type registry, so hole groups work without the class.
  std::vector<pl::engine::Ref<pl::engine::Component>> Hole_Grp_1;
  std::vector<pl::engine::Ref<pl::engine::Component>> Hole_Grp_2;
  std::vector<ObjectRef> obj_Grp_1;          ///< scene: the group-1 devices
  std::vector<ObjectRef> obj_Grp_1_Leds;     ///< scene: the group-1 lamps
  bool KeepLedGrp1OnDuringMission = false;   ///< scene

  // ---- group 2 ----
  int HowManyTime_Gpr2 = 3;                  ///< scene
  bool Grp_2_Target = true;                  ///< scene
  bool Target_No_Order_Grp_2 = true;         ///< scene
  bool Target_Order_Grp_2 = false;           ///< scene
  bool Target_Type_Stationary = false;       ///< scene
  bool Grp_2_Rollover = false;               ///< scene
  bool Rollover_No_Order_Grp_2 = false;      ///< scene
  bool Rollover_Order_Grp_2 = false;         ///< scene
  bool Grp_2_Bumper = false;                 ///< scene
  bool Grp_2_Spinner = false;                ///< scene
  bool Grp_2_Hole = false;                   ///< scene
  std::vector<ObjectRef> obj_Grp_2;          ///< scene
  std::vector<ObjectRef> obj_Grp_2_Leds;     ///< scene

  // ---- lamps, texts and progress ----
  std::vector<ObjectRef> obj_Led;            ///< group-1 lamps followed by group-2 lamps
  std::vector<LampRef> Led_Renderer;         ///< their lamps, same positions
  std::vector<int> arr_led_State;            ///< per combined lamp: 1 lit, 0 dark
  ObjectRef Led_Part1_InProgress;            ///< scene, optional
  LampRef led_Part1_InProgress_;
  int Led_Part1_InProgress_State = 0;
  ObjectRef Led_Mission_InProgress;          ///< scene, optional
  LampRef led_Mission_InProgress_;
  int Led_Mission_InProgress_State = 0;
  ObjectRef Led_Mission_Complete;            ///< scene, optional
  LampRef Led_Mission_Renderer;
  std::string Mission_Txt_name;              ///< scene: the title line
  std::vector<std::string> Mission_Txt;      ///< scene: the text slots
  int Step = 0;
  std::vector<int> arr_obj_Grp_1_State;      ///< per group-1 device: 0 waiting, 1 done
  std::vector<int> arr_obj_Grp_2_State;

  // ---- timer and multiball ----
  bool b_Mission_Timer = false;              ///< scene: phase 2 has a time limit
  bool b_Mission_Multi_Timer = false;        ///< scene: ... that every valid phase-2 hit restarts
  int Mission_Time = 10;                     ///< scene: seconds
  bool b_MissionTimer = false;
  float missionTimer = 10;                   ///< seconds left (mission and skillshot share it)
  int lastTimerValue = 0;
  bool multiBall = false;                    ///< scene: phase 2 starts a multiball
  int numberOfBall = 3;                      ///< scene
  int JackpotPoints = 20000;                 ///< scene
  int Step_MultiBall = 0;

  // ---- rewards and kickback ----
  int Points = 20000;                        ///< scene
  bool Random_Bonus = false;                 ///< scene
  int tmp_random = 0;
  bool ExtraBall = false;                    ///< scene
  bool BallSaver = false;                    ///< scene
  int BallSaverDuration = 10;                ///< scene: seconds
  bool Multiplier = false;                   ///< scene
  bool KickBack = false;                     ///< scene
  bool BeginWithKickBack = false;            ///< scene
  std::vector<ObjectRef> obj_Door_Kickback;  ///< scene: objects with a Target used as doors
  std::vector<pl::engine::Ref<Target>> Kickback_Door;
  std::vector<ObjectRef> obj_Led_Kickback;   ///< scene
  std::vector<LampRef> Kickback_Led;

  // ---- skillshot ----
  bool b_SkillShot = false;                  ///< scene
  int Skillshot_Target_num = 1;              ///< scene
  ObjectRef Led_SkillShot;                   ///< scene, optional
  LampRef led_SkillShot;
  int SkillshotDuration = 5;                 ///< scene
  int Skillshot_Points = 1000000;            ///< scene
  ClipAsset sfx_Skillshot;                   ///< scene
  ClipAsset sfx_Skillshot_Fail;              ///< scene
  bool b_Mission_SkillShot = false;
  bool b_SkillShot_Timer = false;
  bool b_Skillshot_OnAir = false;

  // ---- feedback: lamp show, playfield animation, LCD animation and sound per moment; -1 plays nothing ----
  int LED_Anim_Num_Part1 = 0;                ///< scene
  int LED_Anim_Num_Part2 = 0;                ///< scene
  int LED_Anim_Num_Part3 = 0;                ///< scene
  int LED_Anim_Num_Complete = 0;             ///< scene
  int LED_Anim_Num_Fail = 0;                 ///< scene
  ObjectRef PlayfieldAnimation;              ///< scene, optional
  pl::engine::Ref<::Toys> playfieldAnimation;
  int PF_AnimNumPart1 = 0;                   ///< scene
  int PF_AnimNumPart2 = 0;                   ///< scene
  int PF_AnimNumPart3 = 0;                   ///< scene
  int PF_AnimNumComplete = 0;                ///< scene
  int PF_AnimNumFail = 0;                    ///< scene
  std::vector<pl::engine::Ref<::Toys>> Toys; ///< scene: decorations animated on completion
  std::vector<int> AnimNums;                 ///< scene: their animation numbers
  std::vector<pl::engine::TemplateRef> obj_Anim_On_Led_Display;  ///< scene: LCD animation templates
  int LCD_AnimNumPart1 = 0;                  ///< scene
  int LCD_AnimNumPart2 = 0;                  ///< scene
  int LCD_AnimNumPart3 = 0;                  ///< scene
  int LCD_AnimNumComplete = 0;               ///< scene
  int LCD_AnimNumFail = 0;                   ///< scene
  ClipAsset sfx_Part1;                       ///< scene
  ClipAsset sfx_Part2;                       ///< scene
  ClipAsset sfx_Part3;                       ///< scene
  ClipAsset sfx_Complete;                    ///< scene
  ClipAsset sfx_Fail;                        ///< scene

  // ---- debug and set-up ----
  ObjectRef obj_Gui_Debug;                   ///< scene, optional: an Image, red while paused
  bool init_Ended = false;

  // ---- received from devices, the game manager, the LCD and the own object ----
  void Counter(int num);
  void Mission_Intialisation_StartGame();
  void InitLedMission();
  void Mission_Intialisation_AfterBallLost();
  void Mode_MultiBall_Ended();
  void Mission_Fail();
  void Init_Leds_State();
  void F_InputGetButton();
  void Pause_Start();
  void Pause_Stop();
  void Pause_Game_Mission();
  void Enable_Skillshot_Mission();
  void Disable_Skillshot_Mission();
  void Skillshot_Mission();
  void MissionTimer(int seconds);
  void F_SkillshotTimer(int seconds);

  // ---- own operations ----
  void Mission_Complete();
  void Mission_Intialisation();
  void InitMissionTimer();
  int F_Led_Gpr1_num(int k) const { return k; }
  int F_Led_Gpr2_num(int k) const { return k + static_cast<int>(obj_Grp_1_Leds.size()); }
  void F_LedState();
  void Move_Leds_To_Right();
  void Move_Leds_To_Left();
  void newTxtArray();

  // ---- group collectors ----
  void F_First_Target_Grp1();
  void F_First_Target_Grp2();
  void F_First_Bumper_Grp1();
  void F_First_Bumper_Grp2();
  void F_First_Spinner_Grp1();
  void F_First_Spinner_Grp2();
  void F_First_Hole_Grp1();
  void F_First_Hole_Grp2();

  // ---- handlers: part 1 counts group 1, part 2 starts phase 2, part 3 counts group 2 ----
  void Part_1_Type_Target_Gpr1(int num);
  void Part_1_Type_Rollover_Gpr1(int num);
  void Part_1_Type_Bumper_Gpr1(int num);
  void Part_1_Type_Spinner_Gpr1(int num);
  void Part_1_Type_Hole_Gpr1(int num);
  void Part_2_Type_Target_Gpr2(int num);
  void Part_2_Type_Rollover_Gpr2(int num);
  void Part_2_Type_Bumper_Gpr2(int num);
  void Part_2_Type_Spinner_Gpr2(int num);
  void Part_2_Type_Hole_Gpr2(int num);
  void Part_3_Type_Target_Gpr2(int num);
  void Part_3_Type_Rollover_Gpr2(int num);
  void Part_3_Type_Bumper_Gpr2(int num);
  void Part_3_Type_Spinner_Gpr2(int num);
  void Part_3_Type_Hole_Gpr2(int num);
  void Txt_Rollover_type_3();

  // ---- group resets ----
  void Mission_Intialisation_Target_Gp1();
  void Mission_Intialisation_Rollover_Gp1();
  void Mission_Intialisation_Bumper_Gp1();
  void Mission_Intialisation_Spinner_Gp1();
  void Mission_Intialisation_Hole_Gp1();
  void Mission_Intialisation_Target_Gp2();
  void Mission_Intialisation_Rollover_Gp2();
  void Mission_Intialisation_Bumper_Gp2();
  void Mission_Intialisation_Spinner_Gp2();
  void Mission_Intialisation_Hole_Gp2();

  // ---- completion texts, random bonus and feedback ----
  void Bonus_text();
  void F_Random_Bonus();
  void Play_LedAnim_ObjAnim_LCDAnim_Part1();
  void Play_LedAnim_ObjAnim_LCDAnim_Part2();
  void Play_LedAnim_ObjAnim_LCDAnim_Part3();
  void Play_LedAnim_ObjAnim_LCDAnim_Complete();
  void Play_LedAnim_ObjAnim_LCDAnim_Fail();
  void Play_LCD_Screen_Animation(int num);

  // ---- pause mode: restore one group when it ends ----
  void Pause_Stop_Target_Gpr1();
  void Pause_Stop_Rollover_Gpr1();
  void Pause_Stop_Bumper_Gpr1();
  void Pause_Stop_Spinner_Gpr1();
  void Pause_Stop_Hole_Gpr1();
  void Pause_Stop_Target_Gpr2();
  void Pause_Stop_Rollover_Gpr2();
  void Pause_Stop_Bumper_Gpr2();
  void Pause_Stop_Spinner_Gpr2();
  void Pause_Stop_Hole_Gpr2();

  // ---- skillshot and kickback ----
  void Skillshot_Mission_Complete();
  void Skillshot_Mission_Fail();
  void Init_KickBack_WhenPlayerLoseBall();

  // ---- engine hooks ----
  void onStart() override;
  void onFrame(float dt) override;

  /// Phase 2 starts, completions and failures (timer, "Mission_Fail",
  /// end of the mission multiball) since the table opened.
  int timesStarted() const { return started_; }
  int timesCompleted() const { return completed_; }
  int timesFailed() const { return failed_; }

 private:
  using ElementType = pl::missions::ElementType;
  enum class Moment { Part1, Part2, Part3, Complete, Fail };

  // The operations of one element type; a group of no type has none.
  struct Family {
    void (Mission_Start::*part1)(int);
    void (Mission_Start::*part2)(int);
    void (Mission_Start::*part3)(int);
    void (Mission_Start::*reset1)();
    void (Mission_Start::*reset2)();
    void (Mission_Start::*pauseStop1)();
    void (Mission_Start::*pauseStop2)();
  };
  static const Family& familyOf(ElementType type);
  void run(void (Mission_Start::*op)(int), int num) {
    if (op) (this->*op)(num);
  }
  void run(void (Mission_Start::*op)()) {
    if (op) (this->*op)();
  }

  ElementType group1Type() const;
  ElementType group2Type() const;
  int lampsOfGroup1() const { return static_cast<int>(obj_Grp_1_Leds.size()); }
  int lampsOfGroup2() const { return static_cast<int>(obj_Grp_2_Leds.size()); }
  int devicesOfGroup1() const { return static_cast<int>(obj_Grp_1.size()); }
  int devicesOfGroup2() const { return static_cast<int>(obj_Grp_2.size()); }

  // Lamps of the combined list, through one bounds-checked lookup. `field`
  // names the scene list the position comes from, for the fault message.
  bool isLampPosition(int p) const { return p >= 0 && p < static_cast<int>(arr_led_State.size()); }
  ChangeSpriteRenderer* lampAt(int p, std::string_view field);
  /// The remembered state of lamp p; `missing` (logged) when the list has no such lamp.
  int lampState(int p, std::string_view field, int missing = 0);
  void setLamp(int p, int state, std::string_view field);
  void showLamp(int p, bool lit, std::string_view field);
  void showLamp(const LampRef& lamp, bool lit);
  // A progress lamp (part 1 or mission) with its remembered state.
  void setProgressLamp(const LampRef& lamp, int& state, int value);
  void restoreProgressLamp(const LampRef& lamp, int& state);

  // Device states and devices of a group, bounds-checked the same way.
  int deviceState(const std::vector<int>& states, int i, std::string_view field);
  void setDeviceState(std::vector<int>& states, int i, int value, std::string_view field);
  template <class D>
  D* deviceAt(const std::vector<pl::engine::Ref<D>>& group, int i, std::string_view field);
  template <class D>
  bool deviceHasIndex(const std::vector<pl::engine::Ref<D>>& group, int i, int num, std::string_view field);
  void raiseTarget(const std::vector<pl::engine::Ref<Target>>& group, int i, std::string_view field);
  void lowerTarget(const std::vector<pl::engine::Ref<Target>>& group, int i, std::string_view field);

  // The counting element types (bumpers, spinners, holes) share one rule per group.
  template <class D>
  void countGroup1(const std::vector<pl::engine::Ref<D>>& group, int num);
  template <class D>
  void countGroup2(const std::vector<pl::engine::Ref<D>>& group, int num);
  template <class D>
  void collect(const std::vector<ObjectRef>& objects, std::vector<pl::engine::Ref<D>>& out, std::string_view field);
  void collectNamed(const std::vector<ObjectRef>& objects, std::string_view typeName,
                    std::vector<pl::engine::Ref<pl::engine::Component>>& out, std::string_view field);

  // Phase 2 start common to every group-2 type, with the additions of targets and rollovers.
  void startPhase2(ElementType type);
  void resetGroup1();
  void resetGroup2();
  void resetMissionLamp();
  void resetPart1Lamp();
  void openKickback();
  void closeKickback();
  void restartCountdown();
  void runCountdown(bool& running, float dt, bool skillshot);
  void runLaneChange();
  void rotateLetterLamps(bool right);

  // Texts.
  bool hasText(int slot) const;
  const std::string& text(int slot) const { return Mission_Txt[static_cast<std::size_t>(slot)]; }
  void show(const std::string& message, float seconds);
  void showTitled(int slot, const std::string& tail, float seconds);
  void showPhase1Count();
  void showPhase2Count();
  void showJackpot();
  void showProgressPart1Rollover();

  void feedback(Moment moment);
  void finishGroup1Count(int num);
  void finishGroup2Count();

  /// Logs a fault of the mission's scene data once per distinct text.
  void fault(std::string_view field, const std::string& what);

  std::vector<std::string> faults_;
  int started_ = 0;
  int completed_ = 0;
  int failed_ = 0;
};
