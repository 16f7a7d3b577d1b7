/*
 * Runs a mission as one count, Step, that device hits drive through two phases. onStart resolves
 * scene objects into components and sizes the state arrays; Counter then passes each hit to the
 * handlers that familyOf picks for the element type of each group. startPhase2 adds one step of
 * its own, so the mission is complete at HowManyTime_Gpr1 + HowManyTime_Gpr2 + 1. Completion,
 * failure and the end of a multiball all finish in Mission_Intialisation, which sets Step back to
 * 0. Lamp states live in arr_led_State apart from what is drawn, so shows and pauses can be undone
 * by a redraw.
 */
#include "missions/Mission_Start.h"

#include <cmath>
#include <string>

#include "devices/Bumper_js.h"
#include "devices/Rollovers.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Target.h"
#include "devices/Toys.h"
#include "game/Manager_Game.h"
#include "game/Manager_Input_Setting.h"
#include "lights/ChangeSpriteRenderer.h"
#include "lights/Manager_Led_Animation.h"
#include "missions/MissionIndex.h"
#include "missions/Pause_Mission.h"
#include "missions/mission_groups.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"

using pl::engine::Object;
using pl::missions::ElementType;

Mission_Start::Mission_Start() = default;
Mission_Start::~Mission_Start() = default;

// ---------------------------------------------------------------- set-up

void Mission_Start::onStart() {
  sound_ = getComponent<pl::audio::AudioSource>();
  if (!obj_Game_Manager) obj_Game_Manager = scene().find("Manager_Game");

  // The combined lamp list: group-1 lamps, then group-2 lamps.
  obj_Led = obj_Grp_1_Leds;
  // With three group-1 lamps and two group-2 lamps, the second group sits at positions 3 and 4.
  // All code that reaches a group-2 lamp adds lampsOfGroup1() for this reason.
  obj_Led.insert(obj_Led.end(), obj_Grp_2_Leds.begin(), obj_Grp_2_Leds.end());
  Led_Renderer.clear();
  for (std::size_t k = 0; k < obj_Led.size(); ++k) {
    Object* o = obj_Led[k].get();
    // A missing lamp still takes a slot, so that position k means the same lamp in obj_Led,
    // Led_Renderer and arr_led_State.
    Led_Renderer.emplace_back(o ? o->getComponent<ChangeSpriteRenderer>() : nullptr);
    if (!Led_Renderer.back())
      fault(k < obj_Grp_1_Leds.size() ? "obj_Grp_1_Leds" : "obj_Grp_2_Leds",
            "lamp " + std::to_string(k) + " of the combined lamp list is " +
                (o ? "'" + o->path() + "', which has no ChangeSpriteRenderer" : std::string("empty")) +
                "; name a lamp object");
  }

  missionIndex = getComponent<MissionIndex>();
  if (obj_Game_Manager) gameManager = obj_Game_Manager->getComponent<Manager_Game>();

  // The arrays are sized before the set-up calls per element type further down, since positions
  // outside them are treated as faults.
  arr_led_State.assign(obj_Led.size(), 0);
  arr_obj_Grp_1_State.assign(obj_Grp_1.size(), 0);
  arr_obj_Grp_2_State.assign(obj_Grp_2.size(), 0);

  if (Led_Mission_Complete) Led_Mission_Renderer = Led_Mission_Complete->getComponent<ChangeSpriteRenderer>();

  if (auto* player = getComponent<Manager_Led_Animation>()) player->Init_Obj_Led_Animation(obj_Led);
  if (auto* pause = getComponent<Pause_Mission>()) pause->Init_Obj_Pause_Mission(obj_Led);

  // Only a skill-shot mission makes itself known to the plungers and the game manager.
  if (b_SkillShot) {
    for (Object* p : scene().findAllWithTag("Plunger")) p->send("Connect_Plunger_To_Skillshot_Mission", object());
    if (gameManager) gameManager->obj_Skillshot_Mission = &object();
    if (Led_SkillShot) led_SkillShot = Led_SkillShot->getComponent<ChangeSpriteRenderer>();
  }

  if (!obj_Door_Kickback.empty()) {
    collect(obj_Door_Kickback, Kickback_Door, "obj_Door_Kickback");
    Kickback_Led.clear();
    for (const ObjectRef& o : obj_Led_Kickback)
      Kickback_Led.emplace_back(o ? o->getComponent<ChangeSpriteRenderer>() : nullptr);
  }

  // The leading :: is needed because this class has a member called Toys, which hides the
  // component type of that name.
  if (PlayfieldAnimation) playfieldAnimation = PlayfieldAnimation->getComponent<::Toys>();

  switch (group1Type()) {
    case ElementType::Target:
      F_First_Target_Grp1();
      break;
    case ElementType::Rollover:
      collect(obj_Grp_1, Rollover_Grp_1, "obj_Grp_1");
      // In this mode the number of rollovers replaces the scene's hit count: five lanes ask for
      // five steps.
      if (Rollover_Type3_Grp_1) HowManyTime_Gpr1 = devicesOfGroup1();
      break;
    case ElementType::Bumper:
      F_First_Bumper_Grp1();
      break;
    case ElementType::Spinner:
      F_First_Spinner_Grp1();
      break;
    case ElementType::Hole:
      F_First_Hole_Grp1();
      break;
    case ElementType::None:
      break;
  }
  switch (group2Type()) {
    case ElementType::Target:
      F_First_Target_Grp2();
      break;
    case ElementType::Rollover:
      collect(obj_Grp_2, Rollover_Grp_2, "obj_Grp_2");
      break;
    case ElementType::Bumper:
      F_First_Bumper_Grp2();
      break;
    case ElementType::Spinner:
      F_First_Spinner_Grp2();
      break;
    case ElementType::Hole:
      F_First_Hole_Grp2();
      break;
    case ElementType::None:
      // A mission without a second group completes on the hit that finishes
      // the first; its count would otherwise ask for hits nothing can give.
      if (obj_Grp_2.empty()) HowManyTime_Gpr2 = 0;
      break;
  }

  // The two progress lamps are not part of obj_Led. They therefore keep their own state variables
  // and are handed to Pause_Mission one by one.
  Pause_Mission* pause = getComponent<Pause_Mission>();
  if (Led_Mission_InProgress) {
    led_Mission_InProgress_ = Led_Mission_InProgress->getComponent<ChangeSpriteRenderer>();
    Led_Mission_InProgress_State = 0;
    if (led_Mission_InProgress_) led_Mission_InProgress_->b_Led_Part_InProgress = 0;
    if (pause) pause->Init_led_Mission_In_Progress(Led_Mission_InProgress);
  }
  if (Led_Part1_InProgress) {
    led_Part1_InProgress_ = Led_Part1_InProgress->getComponent<ChangeSpriteRenderer>();
    Led_Part1_InProgress_State = 0;
    if (led_Part1_InProgress_) led_Part1_InProgress_->b_Led_Part_InProgress = 0;
    if (pause) pause->Init_led_Part1_In_Progress(Led_Part1_InProgress);
  }

  if (obj_Game_Manager) gameManager_Input = obj_Game_Manager->getComponent<Manager_Input_Setting>();
  if (gameManager_Input) {
    // These names are what runLaneChange asks the input service for; without a
    // Manager_Input_Setting they keep the values they had.
    Input_name_Left = gameManager_Input->Flipper_Left;
    Input_name_Right = gameManager_Input->Flipper_Right;
  }

  // Only a wholly empty list gets the defaults. A scene that fills some slots keeps its list, and
  // hasText treats the absent slots as silent.
  if (Mission_Txt.empty()) newTxtArray();
}

void Mission_Start::newTxtArray() {
  Mission_Txt.assign(pl::missions::kDefaultMissionTexts.begin(), pl::missions::kDefaultMissionTexts.end());
}

ElementType Mission_Start::group1Type() const {
  return pl::missions::elementType(Grp_1_Target, Grp_1_Rollover, Grp_1_Bumper, Grp_1_Spinner, Grp_1_Hole);
}

ElementType Mission_Start::group2Type() const {
  return pl::missions::elementType(Grp_2_Target, Grp_2_Rollover, Grp_2_Bumper, Grp_2_Spinner, Grp_2_Hole);
}

// ---------------------------------------------------------------- the hit report

void Mission_Start::Counter(int num) {
  // Hits reported during a pause are dropped, not saved for later.
  if (b_Pause) return;

  // The order of the three calls matters: part1 may bring Step to the end of phase 1, part2 can
  // then act on it, and part3 sees the result of both.
  run(familyOf(group1Type()).part1, num);
  // The hit that completes group 1 starts phase 2 in the same report ...
  if (group2Type() != ElementType::None) run(familyOf(group2Type()).part2, num);
  else if ((obj_Grp_2.empty() || HowManyTime_Gpr2 == 0) && Step == HowManyTime_Gpr1) Step += 1;
  // ... and a device of both groups then counts in group 2 as well.
  run(familyOf(group2Type()).part3, num);

  // With 3 and 2 hits asked for, phase 2 begins at Step 4 and the mission completes at Step 6.
  if (Step != HowManyTime_Gpr1 + HowManyTime_Gpr2 + 1) return;
  if (led_Mission_InProgress_) setProgressLamp(led_Mission_InProgress_, Led_Mission_InProgress_State, 0);
  // A random bonus replaces the whole chain below: the other reward flags are not looked at and
  // Mission_Complete is not called from here.
  if (Random_Bonus) {
    F_Random_Bonus();
    return;
  }
  // The reward is paid before the completion text, which shows its result.
  if (ExtraBall) {
    if (gameManager) gameManager->F_Mode_ExtraBall();
  } else if (BallSaver) {
    // The chain pays one reward at most, and the first flag set wins. With no flag set the player
    // gets only the Points that Mission_Complete adds.
    if (gameManager) gameManager->F_Mode_Ball_Saver_On(BallSaverDuration);
  } else if (Multiplier) {
    if (gameManager) gameManager->F_Multiplier();
  } else if (KickBack) {
    openKickback();
  }
  Mission_Complete();
}

// ---------------------------------------------------------------- phase 2, completion, failure

void Mission_Start::startPhase2(ElementType type) {
  // Names the mission that goes on running while the others pause. A mission without a
  // MissionIndex passes kNoMissionIndex.
  const int keepAlive = missionIndex ? missionIndex->mission_Index : pl::missions::kNoMissionIndex;
  if (b_PauseMissionMode && gameManager) gameManager->Start_Pause_Mode(keepAlive);
  for (int k = 0; k < lampsOfGroup1(); ++k) setLamp(k, KeepLedGrp1OnDuringMission ? 1 : 0, "obj_Grp_1_Leds");

  const int l1 = lampsOfGroup1();
  const int l2 = lampsOfGroup2();
  if (type == ElementType::Rollover) {
    if (Rollover_No_Order_Grp_2) {
      // A single rollover starts with dark lamps because each pass lights one more. Several
      // rollovers start with all lamps lit.
      const int state = devicesOfGroup2() == 1 ? 0 : 1;
      for (int k = 0; k < l2; ++k) setLamp(l1 + k, state, "obj_Grp_2_Leds");
    } else if (Rollover_Order_Grp_2) {
      for (int k = 0; k < l2; ++k) setLamp(l1 + k, k == 0 ? 1 : 0, "obj_Grp_2_Leds");
    }
  }

  if (led_Part1_InProgress_) setProgressLamp(led_Part1_InProgress_, Led_Part1_InProgress_State, 0);
  // Phase 1's progress lamp went dark just above and the mission's lamp now lights; the resets
  // reverse this.
  if (led_Mission_InProgress_) setProgressLamp(led_Mission_InProgress_, Led_Mission_InProgress_State, 1);
  if (b_Mission_Timer || b_Mission_Multi_Timer) {
    b_MissionTimer = true;
    // The countdown is only loaded here; onFrame runs it down and calls Mission_Fail at zero.
    missionTimer = static_cast<float>(Mission_Time);
  }
  if (multiBall) {
    if (gameManager) gameManager->F_Mission_MultiBall(keepAlive, numberOfBall);
    if (type == ElementType::Rollover) {
      // Overrides the lamps set above: with a multiball, even a single unordered rollover gets all
      // its lamps lit at once.
      if (Rollover_No_Order_Grp_2) {
        for (int k = 0; k < l2; ++k) setLamp(l1 + k, 1, "obj_Grp_2_Leds");
      } else if (l2 > 0) {
        setLamp(l1, 1, "obj_Grp_2_Leds");
      }
    }
  }
  showTitled(pl::missions::kTxtStart, "", 3);

  if (type == ElementType::Target) {
    if (Target_No_Order_Grp_2 || Target_Type_Stationary) {
      for (int k = 0; k < static_cast<int>(target_Grp_2.size()); ++k) {
        // State 0 goes with a standing target and 1 with one lying down. State and target are
        // changed together here and in the resets so that they never disagree.
        setDeviceState(arr_obj_Grp_2_State, k, 0, "obj_Grp_2");
        raiseTarget(target_Grp_2, k, "obj_Grp_2");
        // The test lets a group have more targets than lamps without logging a fault for each
        // target that has none.
        if (isLampPosition(l1 + k)) setLamp(l1 + k, 1, "obj_Grp_2_Leds");
      }
    }
    // In ordered mode only target 0 rises; the reset has left the others lying with state 1.
    if (Target_Order_Grp_2) {
      setDeviceState(arr_obj_Grp_2_State, 0, 0, "obj_Grp_2");
      raiseTarget(target_Grp_2, 0, "obj_Grp_2");
      if (isLampPosition(l1)) setLamp(l1, 1, "obj_Grp_2_Leds");
    }
  }

  // This is the extra step in the completion sum. It marks phase 2 as begun, so Step is
  // HowManyTime_Gpr1 + 1 before any hit of group 2 counts.
  Step += 1;
  ++started_;
  feedback(Moment::Part2);
}

// The reset comes last because it sets Step back to 0 and ends the pause of the other missions.
// The completion lamp is not touched by it and stays lit until InitLedMission.
void Mission_Start::Mission_Complete() {
  ++completed_;
  Bonus_text();
  if (gameManager) gameManager->Add_Score(Points);
  if (Led_Mission_Renderer) Led_Mission_Renderer->Led_Mission_Complete("On");
  feedback(Moment::Complete);
  Mission_Intialisation();
}

// Also reached from runCountdown when the mission time is up. No points are added and the
// completion lamp keeps its state.
void Mission_Start::Mission_Fail() {
  ++failed_;
  showTitled(pl::missions::kTxtFailed, "", 3);
  feedback(Moment::Fail);
  Mission_Intialisation();
}

void Mission_Start::Mode_MultiBall_Ended() {
  // The multiball was the mission's goal: it ends with the failure text but
  // with the mission-complete lamp lit.
  ++completed_;
  feedback(Moment::Fail);
  showTitled(pl::missions::kTxtFailed, "", 3);
  if (Led_Mission_Renderer) Led_Mission_Renderer->Led_Mission_Complete("On");
  Mission_Intialisation();
  // The redraw has to follow the reset, since it shows arr_led_State as the reset left it.
  Init_Leds_State();
  if (gameManager) gameManager->InitObjAfterMultiball();
}

// ---------------------------------------------------------------- resets

void Mission_Start::Mission_Intialisation() {
  // While init_Ended is false, runLaneChange ignores the flipper input.
  init_Ended = false;
  resetGroup1();
  resetGroup2();
  // Only opens the kickback. A mission without BeginWithKickBack leaves the doors as they are, so
  // a kickback won as its reward survives this reset.
  if (BeginWithKickBack) openKickback();
  if (b_PauseMissionMode && gameManager) gameManager->Stop_Pause_Mode();
  Step = 0;
  // The Step value at which phase 2 begins: 4 when phase 1 asks for three hits.
  Step_MultiBall = HowManyTime_Gpr1 + 1;
  InitMissionTimer();
  init_Ended = true;
}

// Differs from Mission_Intialisation in two ways: it closes the kickback when the mission does not
// begin with one, and it does not tell the game manager to end pause mode.
void Mission_Start::Mission_Intialisation_StartGame() {
  init_Ended = false;
  resetGroup1();
  resetGroup2();
  if (BeginWithKickBack) openKickback();
  else closeKickback();
  Step = 0;
  Step_MultiBall = HowManyTime_Gpr1 + 1;
  InitMissionTimer();
  init_Ended = true;
}

void Mission_Start::Mission_Intialisation_AfterBallLost() {
  if (InitMissionWhenBallLost || Step > devicesOfGroup1()) Mission_Intialisation();
  if (!BeginWithKickBack) Init_KickBack_WhenPlayerLoseBall();
}

void Mission_Start::InitLedMission() {
  if (Led_Mission_Renderer) Led_Mission_Renderer->Led_Mission_Complete("Off");
}

// Blanks the display and stops the mission countdown. missionTimer keeps its value and
// b_SkillShot_Timer is not touched.
void Mission_Start::InitMissionTimer() {
  if (gameManager) gameManager->Add_Info_To_Timer("");
  b_MissionTimer = false;
}

void Mission_Start::MissionTimer(int seconds) {
  b_MissionTimer = true;
  missionTimer = static_cast<float>(seconds);
}

// Makes runLaneChange read the flippers as axes instead of keys.
void Mission_Start::F_InputGetButton() { _GetButton = true; }

void Mission_Start::resetGroup1() { run(familyOf(group1Type()).reset1); }
void Mission_Start::resetGroup2() { run(familyOf(group2Type()).reset2); }

const Mission_Start::Family& Mission_Start::familyOf(ElementType type) {
  using M = Mission_Start;
  // Stands for a group with no element type, so callers can use the result of familyOf without
  // testing the type first.
  static const Family kNone{};
  // Each row holds, in this order, the handlers for part 1, part 2 and part 3, the resets of group
  // 1 and group 2, and the pause-stop handlers of both groups. A swapped entry still compiles, as
  // handlers of the same signature are interchangeable to the compiler.
  static const Family kFamilies[] = {
      {&M::Part_1_Type_Target_Gpr1, &M::Part_2_Type_Target_Gpr2, &M::Part_3_Type_Target_Gpr2,
       &M::Mission_Intialisation_Target_Gp1, &M::Mission_Intialisation_Target_Gp2, &M::Pause_Stop_Target_Gpr1,
       &M::Pause_Stop_Target_Gpr2},
      {&M::Part_1_Type_Rollover_Gpr1, &M::Part_2_Type_Rollover_Gpr2, &M::Part_3_Type_Rollover_Gpr2,
       &M::Mission_Intialisation_Rollover_Gp1, &M::Mission_Intialisation_Rollover_Gp2, &M::Pause_Stop_Rollover_Gpr1,
       &M::Pause_Stop_Rollover_Gpr2},
      {&M::Part_1_Type_Bumper_Gpr1, &M::Part_2_Type_Bumper_Gpr2, &M::Part_3_Type_Bumper_Gpr2,
       &M::Mission_Intialisation_Bumper_Gp1, &M::Mission_Intialisation_Bumper_Gp2, &M::Pause_Stop_Bumper_Gpr1,
       &M::Pause_Stop_Bumper_Gpr2},
      {&M::Part_1_Type_Spinner_Gpr1, &M::Part_2_Type_Spinner_Gpr2, &M::Part_3_Type_Spinner_Gpr2,
       &M::Mission_Intialisation_Spinner_Gp1, &M::Mission_Intialisation_Spinner_Gp2, &M::Pause_Stop_Spinner_Gpr1,
       &M::Pause_Stop_Spinner_Gpr2},
      {&M::Part_1_Type_Hole_Gpr1, &M::Part_2_Type_Hole_Gpr2, &M::Part_3_Type_Hole_Gpr2,
       &M::Mission_Intialisation_Hole_Gp1, &M::Mission_Intialisation_Hole_Gp2, &M::Pause_Stop_Hole_Gpr1,
       &M::Pause_Stop_Hole_Gpr2},
  };
  // The switch ties each type to its row by name, so only the row order above matters and not the
  // numeric values of ElementType.
  switch (type) {
    case ElementType::Target:
      return kFamilies[0];
    case ElementType::Rollover:
      return kFamilies[1];
    case ElementType::Bumper:
      return kFamilies[2];
    case ElementType::Spinner:
      return kFamilies[3];
    case ElementType::Hole:
      return kFamilies[4];
    case ElementType::None:
      break;
  }
  return kNone;
}

// A reset mission is waiting for group-1 hits, so this lamp is lit by a reset, while
// resetMissionLamp puts its own lamp out.
void Mission_Start::resetPart1Lamp() {
  if (led_Part1_InProgress_) setProgressLamp(led_Part1_InProgress_, Led_Part1_InProgress_State, 1);
}

void Mission_Start::resetMissionLamp() {
  if (led_Mission_InProgress_) setProgressLamp(led_Mission_InProgress_, Led_Mission_InProgress_State, 0);
}

void Mission_Start::Mission_Intialisation_Target_Gp1() {
  const int n = static_cast<int>(target_Grp_1.size());
  if (Target_No_Order_Grp_1) {
    for (int i = 0; i < n; ++i) {
      setDeviceState(arr_obj_Grp_1_State, i, 0, "obj_Grp_1");
      raiseTarget(target_Grp_1, i, "obj_Grp_1");
    }
    // In unordered mode every target is still to be hit, so all group-1 lamps are lit. The ordered
    // branch lights only the lamp of the target that stands.
    for (int k = 0; k < lampsOfGroup1(); ++k) setLamp(k, 1, "obj_Grp_1_Leds");
  } else if (Target_Order_Grp_1) {
    // The first target stands (an empty group is a fault), the others lie down.
    setDeviceState(arr_obj_Grp_1_State, 0, 0, "obj_Grp_1");
    raiseTarget(target_Grp_1, 0, "obj_Grp_1");
    for (int i = 1; i < n; ++i) {
      setDeviceState(arr_obj_Grp_1_State, i, 1, "obj_Grp_1");
      lowerTarget(target_Grp_1, i, "obj_Grp_1");
    }
    for (int k = 0; k < lampsOfGroup1(); ++k) setLamp(k, k == 0 ? 1 : 0, "obj_Grp_1_Leds");
  }
  resetPart1Lamp();
}

void Mission_Start::Mission_Intialisation_Rollover_Gp1() {
  const int l1 = lampsOfGroup1();
  // All lamps go dark first because the lane-change mode may have neither order flag set, and then
  // nothing below lights them.
  for (int k = 0; k < l1; ++k) setLamp(k, 0, "obj_Grp_1_Leds");
  resetPart1Lamp();
  if (Rollover_No_Order_Grp_1) {
    // One rollover passed several times lights one more lamp per pass, from dark.
    const int state = devicesOfGroup1() == 1 ? 0 : 1;
    for (int k = 0; k < l1; ++k) setLamp(k, state, "obj_Grp_1_Leds");
  } else if (Rollover_Order_Grp_1) {
    for (int k = 0; k < l1; ++k) setLamp(k, k == 0 ? 1 : 0, "obj_Grp_1_Leds");
  }
}

// Also serves spinners and holes. None of the three uses device states here, so only the lamps
// need resetting.
void Mission_Start::Mission_Intialisation_Bumper_Gp1() {
  for (int k = 0; k < lampsOfGroup1(); ++k) setLamp(k, 0, "obj_Grp_1_Leds");
  resetPart1Lamp();
}

void Mission_Start::Mission_Intialisation_Spinner_Gp1() { Mission_Intialisation_Bumper_Gp1(); }
void Mission_Start::Mission_Intialisation_Hole_Gp1() { Mission_Intialisation_Bumper_Gp1(); }

void Mission_Start::Mission_Intialisation_Target_Gp2() {
  resetMissionLamp();
  for (int k = 0; k < static_cast<int>(target_Grp_2.size()); ++k) {
    // Stationary targets stay up with state 0 even in phase 1. The others lie down with state 1
    // until startPhase2 raises them.
    setDeviceState(arr_obj_Grp_2_State, k, Target_Type_Stationary ? 0 : 1, "obj_Grp_2");
    if (Target_Type_Stationary) raiseTarget(target_Grp_2, k, "obj_Grp_2");
    else lowerTarget(target_Grp_2, k, "obj_Grp_2");
  }
  for (int k = 0; k < lampsOfGroup2(); ++k) setLamp(lampsOfGroup1() + k, 0, "obj_Grp_2_Leds");
}

// Group-2 lamps stay dark until phase 2, whatever the order mode; startPhase2 chooses which to
// light. Bumpers, spinners and holes share this reset.
void Mission_Start::Mission_Intialisation_Rollover_Gp2() {
  resetMissionLamp();
  for (int k = 0; k < lampsOfGroup2(); ++k) setLamp(lampsOfGroup1() + k, 0, "obj_Grp_2_Leds");
}

void Mission_Start::Mission_Intialisation_Bumper_Gp2() { Mission_Intialisation_Rollover_Gp2(); }
void Mission_Start::Mission_Intialisation_Spinner_Gp2() { Mission_Intialisation_Rollover_Gp2(); }
void Mission_Start::Mission_Intialisation_Hole_Gp2() { Mission_Intialisation_Rollover_Gp2(); }

// ---------------------------------------------------------------- lamp redraws

void Mission_Start::Init_Leds_State() {
  // Manager_Led_Animation sends this message when a pattern on a mission ends. During a pause all
  // lamps are drawn dark, but arr_led_State is kept, so a later call brings them back.
  const Pause_Mission* pause = getComponent<Pause_Mission>();
  const bool paused = pause && pause->Return_Pause();
  for (int k = 0; k < static_cast<int>(arr_led_State.size()); ++k)
    showLamp(k, !paused && arr_led_State[static_cast<std::size_t>(k)] == 1, "obj_Led");
}

void Mission_Start::F_LedState() {
  // Runs over the devices and not the lamps, as the lane-change mode pairs lamp k with rollover k.
  // A rollover without a lamp is logged as a fault.
  for (int k = 0; k < devicesOfGroup1(); ++k) showLamp(k, lampState(k, "obj_Grp_1_Leds") != 0, "obj_Grp_1_Leds");
  Rollover_StopMoving = true;
}

// ---------------------------------------------------------------- per frame

void Mission_Start::onFrame(float dt) {
  // Stops the countdowns as well as the lane change, so no mission time is lost during a pause.
  if (b_Pause) return;
  if (Rollover_Type3_Grp_1) runLaneChange();
  if (b_MissionTimer) runCountdown(b_MissionTimer, dt, false);
  // Both countdowns use missionTimer and lastTimerValue. They must not run together, or each would
  // take dt off the same time.
  if (b_SkillShot_Timer) runCountdown(b_SkillShot_Timer, dt, true);
}

void Mission_Start::runCountdown(bool& running, float dt, bool skillshot) {
  missionTimer = pl::moveTowards(missionTimer, 0.0f, dt);
  // Whole seconds, halves to the even neighbour (the default rounding mode).
  const int whole = static_cast<int>(std::nearbyint(missionTimer));
  // The text is sent only when the whole number changes, not on every frame.
  if (whole != lastTimerValue && gameManager) gameManager->Add_Info_To_Timer(std::to_string(whole));
  if (missionTimer == 0.0f) {
    // The flag is cleared before the failure call, so a countdown started from within that call is
    // not switched off again here.
    running = false;
    if (skillshot) Skillshot_Mission_Fail();
    else Mission_Fail();
  }
  lastTimerValue = whole;
}

void Mission_Start::runLaneChange() {
  const pl::input::Input& in = pl::input::inputOf(engine());
  // The flippers turn the lamps only in phase 1 and not during a reset.
  if (Step < HowManyTime_Gpr1 && init_Ended) {
    if (_GetButton) {
      const float right = in.axisRaw(Input_name_Right);
      // DownRight remembers that the axis is held, so one press moves the lamps by one place. It
      // is released only when the axis reads exactly 0.
      if (right > 0 && !DownRight && Rollover_StopMoving) {
        Move_Leds_To_Right();
        DownRight = true;
      }
      const float left = in.axisRaw(Input_name_Left);
      if (left > 0 && !DownLeft && Rollover_StopMoving) {
        Move_Leds_To_Left();
        DownLeft = true;
      }
      if (right == 0 && DownRight) DownRight = false;
      if (left == 0 && DownLeft) DownLeft = false;
    } else {
      if (in.keyDown(Input_name_Right) && Rollover_StopMoving) Move_Leds_To_Right();
      if (in.keyDown(Input_name_Left) && Rollover_StopMoving) Move_Leds_To_Left();
    }
  }
  // Touches in the lower half of the screen turn the lanes in any phase.
  const float halfW = 0.5f * static_cast<float>(in.screenWidth());
  const float halfH = 0.5f * static_cast<float>(in.screenHeight());
  for (const pl::input::Touch& t : in.touches()) {
    // Only the start of a touch counts, so a resting finger turns the lamps once. On an 800 by 600
    // screen a touch at (500, 100) turns them right; one at x = 400 exactly does nothing.
    if (t.phase != pl::input::TouchPhase::Began || t.position.y >= halfH || !Rollover_StopMoving) continue;
    if (t.position.x > halfW) Move_Leds_To_Right();
    else if (t.position.x < halfW) Move_Leds_To_Left();
  }
}

void Mission_Start::Move_Leds_To_Right() { rotateLetterLamps(true); }
void Mission_Start::Move_Leds_To_Left() { rotateLetterLamps(false); }

void Mission_Start::rotateLetterLamps(bool right) {
  // Blocks another turn until F_LedState, called at the end, has drawn this one.
  Rollover_StopMoving = false;
  const int n = devicesOfGroup1();
  // The new order is built in a copy, because writing in place would overwrite states that are
  // still to be read.
  LedTmp.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  // For three lamps in states 1, 0, 0, a turn right gives 0, 1, 0 and a turn left gives 0, 0, 1.
  // With no devices the loop does not run, so there is no division by zero.
  for (int k = 0; k < n; ++k)
    LedTmp[static_cast<std::size_t>(k)] = lampState(right ? (k + n - 1) % n : (k + 1) % n, "obj_Grp_1_Leds");
  for (int k = 0; k < n && isLampPosition(k); ++k)
    arr_led_State[static_cast<std::size_t>(k)] = LedTmp[static_cast<std::size_t>(k)];
  F_LedState();
}

// ---------------------------------------------------------------- texts

bool Mission_Start::hasText(int slot) const {
  // An empty text counts as absent, which lets a table silence a single message by leaving its
  // slot blank.
  return slot >= 0 && slot < static_cast<int>(Mission_Txt.size()) &&
         !Mission_Txt[static_cast<std::size_t>(slot)].empty();
}

void Mission_Start::show(const std::string& message, float seconds) {
  if (gameManager) gameManager->Add_Info_To_Array(message, seconds);
}

// Puts the mission name on the first line and the slot's text with the tail on the second. Nothing
// is shown when the slot has no text.
void Mission_Start::showTitled(int slot, const std::string& tail, float seconds) {
  if (hasText(slot)) show(Mission_Txt_name + "\n" + text(slot) + tail, seconds);
}

void Mission_Start::showPhase1Count() {
  // With three hits asked for and Step at 1, the message ends in 2.
  showTitled(pl::missions::kTxtMorePart1, std::to_string(HowManyTime_Gpr1 - Step), 3);
}

void Mission_Start::showPhase2Count() {
  // The 1 makes up for the step startPhase2 takes: with 3 and 2 hits asked for, Step is 4 at the
  // start of phase 2 and 3 + 2 + 1 - 4 leaves 2.
  showTitled(pl::missions::kTxtMorePart2, std::to_string(HowManyTime_Gpr1 + HowManyTime_Gpr2 + 1 - Step), 3);
}

void Mission_Start::showJackpot() { showTitled(pl::missions::kTxtJackpot, " : " + std::to_string(JackpotPoints), 2); }

// ---------------------------------------------------------------- lamps and devices

ChangeSpriteRenderer* Mission_Start::lampAt(int p, std::string_view field) {
  // A position outside the list is reported and gives null. A valid position whose object has no
  // lamp component also gives null, without a report, as onStart has logged it already.
  if (!isLampPosition(p)) {
    fault(field, "asks for lamp " + std::to_string(p) + " but the mission has " + std::to_string(arr_led_State.size()) +
                     " lamps (obj_Grp_1_Leds then obj_Grp_2_Leds); add lamps or change the group");
    return nullptr;
  }
  return static_cast<std::size_t>(p) < Led_Renderer.size() ? Led_Renderer[static_cast<std::size_t>(p)].get() : nullptr;
}

int Mission_Start::lampState(int p, std::string_view field, int missing) {
  if (!isLampPosition(p)) {
    // Called only for its fault report; the result is not needed.
    lampAt(p, field);
    return missing;
  }
  return arr_led_State[static_cast<std::size_t>(p)];
}

void Mission_Start::setLamp(int p, int state, std::string_view field) {
  if (!isLampPosition(p)) {
    lampAt(p, field);
    return;
  }
  // The state is stored before drawing and even when the lamp is missing, so the mission's logic
  // does not depend on a lamp being there.
  arr_led_State[static_cast<std::size_t>(p)] = state;
  showLamp(p, state == 1, field);
}

// Changes only what is drawn. Use setLamp for a change that a redraw must keep.
void Mission_Start::showLamp(int p, bool lit, std::string_view field) {
  if (ChangeSpriteRenderer* lamp = lampAt(p, field)) {
    if (lit) lamp->F_ChangeSprite_On();
    else lamp->F_ChangeSprite_Off();
  }
}

void Mission_Start::showLamp(const LampRef& lamp, bool lit) {
  if (!lamp) return;
  if (lit) lamp->F_ChangeSprite_On();
  else lamp->F_ChangeSprite_Off();
}

void Mission_Start::setProgressLamp(const LampRef& lamp, int& state, int value) {
  state = value;
  if (!lamp) return;
  // The value is also kept on the lamp because a Manager_Led_Animation in the part-in-progress
  // mode redraws from that field after a pattern.
  lamp->b_Led_Part_InProgress = value;
  showLamp(lamp, value == 1);
}

void Mission_Start::restoreProgressLamp(const LampRef& lamp, int& state) {
  if (!lamp) return;
  // Any state other than 0 is written back as 1. A dark lamp is only drawn, as its state needs no
  // change.
  if (state != 0) setProgressLamp(lamp, state, 1);
  else showLamp(lamp, false);
}

int Mission_Start::deviceState(const std::vector<int>& states, int i, std::string_view field) {
  if (i >= 0 && i < static_cast<int>(states.size())) return states[static_cast<std::size_t>(i)];
  // The caller goes on with 0 after the report, the same value a standing target has.
  fault(field, "asks for device " + std::to_string(i) + " but the group has " + std::to_string(states.size()) +
                   " devices; add devices to the group or change its mode");
  return 0;
}

void Mission_Start::setDeviceState(std::vector<int>& states, int i, int value, std::string_view field) {
  // Uses the read function only to report an index outside the group; nothing is written then.
  if (i >= 0 && i < static_cast<int>(states.size())) states[static_cast<std::size_t>(i)] = value;
  else deviceState(states, i, field);
}

void Mission_Start::raiseTarget(const std::vector<pl::engine::Ref<Target>>& group, int i, std::string_view field) {
  if (Target* t = deviceAt(group, i, field)) t->Activate_Object();
}

void Mission_Start::lowerTarget(const std::vector<pl::engine::Ref<Target>>& group, int i, std::string_view field) {
  if (Target* t = deviceAt(group, i, field)) t->Desactivate_Object();
}

void Mission_Start::fault(std::string_view field, const std::string& what) {
  std::string line = std::string(field) + " " + what;
  // Each distinct message is logged once per mission. Lamp and device faults can come up on every
  // hit or redraw and would otherwise fill the log.
  for (const std::string& f : faults_)
    if (f == line) return;
  pl::log::warn("Mission_Start on '", object().path(), "': ", line);
  faults_.push_back(std::move(line));
}

// ---------------------------------------------------------------- registration

PL_REGISTER_COMPONENT(Mission_Start) {
  // Running values such as Step, arr_led_State and missionTimer are not scene fields; onStart, the
  // resets and the hits produce them.
  PL_FIELD(obj_Game_Manager);
  PL_FIELD(InitMissionWhenBallLost);
  PL_FIELD(b_PauseMissionMode);
  PL_FIELD(HowManyTime_Gpr1);
  PL_FIELD(Grp_1_Target);
  PL_FIELD(Target_No_Order_Grp_1);
  PL_FIELD(Target_Order_Grp_1);
  PL_FIELD(Grp_1_Rollover);
  PL_FIELD(Rollover_No_Order_Grp_1);
  PL_FIELD(Rollover_Order_Grp_1);
  PL_FIELD(Rollover_Type3_Grp_1);
  PL_FIELD(SpecificText);
  PL_FIELD(Grp_1_Bumper);
  PL_FIELD(Grp_1_Spinner);
  PL_FIELD(Grp_1_Hole);
  PL_FIELD(obj_Grp_1);
  PL_FIELD(obj_Grp_1_Leds);
  PL_FIELD(KeepLedGrp1OnDuringMission);
  PL_FIELD(HowManyTime_Gpr2);
  PL_FIELD(Grp_2_Target);
  PL_FIELD(Target_No_Order_Grp_2);
  PL_FIELD(Target_Order_Grp_2);
  PL_FIELD(Target_Type_Stationary);
  PL_FIELD(Grp_2_Rollover);
  PL_FIELD(Rollover_No_Order_Grp_2);
  PL_FIELD(Rollover_Order_Grp_2);
  PL_FIELD(Grp_2_Bumper);
  PL_FIELD(Grp_2_Spinner);
  PL_FIELD(Grp_2_Hole);
  PL_FIELD(obj_Grp_2);
  PL_FIELD(obj_Grp_2_Leds);
  PL_FIELD(Led_Part1_InProgress);
  PL_FIELD(Led_Mission_InProgress);
  PL_FIELD(Led_Mission_Complete);
  PL_FIELD(Mission_Txt_name);
  PL_FIELD(Mission_Txt);
  PL_FIELD(b_Mission_Timer);
  PL_FIELD(b_Mission_Multi_Timer);
  PL_FIELD(Mission_Time);
  PL_FIELD(multiBall);
  PL_FIELD(numberOfBall);
  PL_FIELD(JackpotPoints);
  PL_FIELD(Points);
  PL_FIELD(Random_Bonus);
  PL_FIELD(ExtraBall);
  PL_FIELD(BallSaver);
  PL_FIELD(BallSaverDuration);
  PL_FIELD(Multiplier);
  PL_FIELD(KickBack);
  PL_FIELD(BeginWithKickBack);
  PL_FIELD(obj_Door_Kickback);
  PL_FIELD(obj_Led_Kickback);
  PL_FIELD(b_SkillShot);
  PL_FIELD(Skillshot_Target_num);
  PL_FIELD(Led_SkillShot);
  PL_FIELD(SkillshotDuration);
  PL_FIELD(Skillshot_Points);
  PL_FIELD(sfx_Skillshot);
  PL_FIELD(sfx_Skillshot_Fail);
  PL_FIELD(LED_Anim_Num_Part1);
  PL_FIELD(LED_Anim_Num_Part2);
  PL_FIELD(LED_Anim_Num_Part3);
  PL_FIELD(LED_Anim_Num_Complete);
  PL_FIELD(LED_Anim_Num_Fail);
  PL_FIELD(PlayfieldAnimation);
  PL_FIELD(PF_AnimNumPart1);
  PL_FIELD(PF_AnimNumPart2);
  PL_FIELD(PF_AnimNumPart3);
  PL_FIELD(PF_AnimNumComplete);
  PL_FIELD(PF_AnimNumFail);
  PL_FIELD(Toys);
  PL_FIELD(AnimNums);
  PL_FIELD(obj_Anim_On_Led_Display);
  PL_FIELD(LCD_AnimNumPart1);
  PL_FIELD(LCD_AnimNumPart2);
  PL_FIELD(LCD_AnimNumPart3);
  PL_FIELD(LCD_AnimNumComplete);
  PL_FIELD(LCD_AnimNumFail);
  PL_FIELD(sfx_Part1);
  PL_FIELD(sfx_Part2);
  PL_FIELD(sfx_Part3);
  PL_FIELD(sfx_Complete);
  PL_FIELD(sfx_Fail);
  PL_FIELD(obj_Gui_Debug);

  // Senders reach these methods by name, as the lamp player does with "Init_Leds_State". Renaming
  // a method here therefore also means changing the strings of its senders.
  PL_MESSAGE(Counter);
  PL_MESSAGE(Mission_Intialisation_StartGame);
  PL_MESSAGE(InitLedMission);
  PL_MESSAGE(Mission_Intialisation_AfterBallLost);
  PL_MESSAGE(Mode_MultiBall_Ended);
  PL_MESSAGE(Mission_Fail);
  PL_MESSAGE(Init_Leds_State);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(Pause_Start);
  PL_MESSAGE(Pause_Stop);
  PL_MESSAGE(Pause_Game_Mission);
  PL_MESSAGE(Enable_Skillshot_Mission);
  PL_MESSAGE(Disable_Skillshot_Mission);
  PL_MESSAGE(Skillshot_Mission);
  PL_MESSAGE(MissionTimer);
  PL_MESSAGE(F_SkillshotTimer);
  PL_MESSAGE(Mission_Complete);
  PL_MESSAGE(Mission_Intialisation);
  PL_MESSAGE(InitMissionTimer);
  PL_MESSAGE(F_LedState);
  PL_MESSAGE(Move_Leds_To_Right);
  PL_MESSAGE(Move_Leds_To_Left);
  PL_MESSAGE(Txt_Rollover_type_3);
  PL_MESSAGE(Bonus_text);
  PL_MESSAGE(F_Random_Bonus);
  PL_MESSAGE(Play_LCD_Screen_Animation);
}
