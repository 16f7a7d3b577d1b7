// Target groups. A drop target sinks by itself when hit; the mission only
// raises targets: in no-order mode every target stands after a reset and
// each hit one drops and darkens its lamp; in order only the next target
// stands with its lamp lit.

#include "missions/Mission_Start.h"
#include "missions/mission_groups.h"

// Collects the target groups, counts their hits and restores them after pause mode. Each group's
// goal is its number of devices, because a target counts once. A device state of 0 marks a target
// that can still be hit and 1 one that is done or not yet its turn; the hit, raise and restore
// steps all rely on it.
void Mission_Start::F_First_Target_Grp1() {
  collect(obj_Grp_1, target_Grp_1, "obj_Grp_1");
  HowManyTime_Gpr1 = devicesOfGroup1();
  // With the order flag off, Part_3_Type_Target_Gpr2 skips raising a next target.
  if (Target_Type_Stationary) {
    Target_No_Order_Grp_2 = true;
    Target_Order_Grp_2 = false;
  }
}

void Mission_Start::F_First_Target_Grp2() {
  collect(obj_Grp_2, target_Grp_2, "obj_Grp_2");
  HowManyTime_Gpr2 = devicesOfGroup2();
}

void Mission_Start::Part_1_Type_Target_Gpr1(int num) {
  const int h1 = HowManyTime_Gpr1;
  if (Step >= h1 || h1 <= 0) return;
  int hit = -1;
  for (int i = 0; i < h1 && i < static_cast<int>(target_Grp_1.size()); ++i) {
    // Only the first match still in state 0 is taken. Two targets with the same number therefore
    // need two hits, and a repeated hit on a finished one is ignored.
    if (deviceHasIndex(target_Grp_1, i, num, "obj_Grp_1") && deviceState(arr_obj_Grp_1_State, i, "obj_Grp_1") == 0) {
      hit = i;
      break;
    }
  }
  if (hit < 0) return;
  setDeviceState(arr_obj_Grp_1_State, hit, 1, "obj_Grp_1");
  if (isLampPosition(hit)) setLamp(hit, 0, "obj_Grp_1_Leds");
  Step += 1;
  // Step, already raised, is the index of the next target: after the first of 3 hits it is 1, so
  // target 1 stands up and lamp 1 lights. After the last hit Step equals h1 and nothing is raised.
  if (Target_Order_Grp_1 && Step < h1) {
    setDeviceState(arr_obj_Grp_1_State, Step, 0, "obj_Grp_1");
    raiseTarget(target_Grp_1, Step, "obj_Grp_1");
    if (Step < lampsOfGroup1()) setLamp(Step, 1, "obj_Grp_1_Leds");
  }
  showPhase1Count();
  finishGroup1Count(num);
}

void Mission_Start::Part_2_Type_Target_Gpr2(int) {
  if (Step == HowManyTime_Gpr1) startPhase2(ElementType::Target);
}

void Mission_Start::Part_3_Type_Target_Gpr2(int num) {
  const int h1 = HowManyTime_Gpr1;
  const int h2 = HowManyTime_Gpr2;
  // With goals of 3 and 4, Steps 4 to 7 accept hits; Step 4 means that none is counted yet.
  if (!(h1 < Step && Step < h1 + h2 + 1)) return;
  int hit = -1;
  for (int k = 0; k < static_cast<int>(target_Grp_2.size()); ++k) {
    if (deviceHasIndex(target_Grp_2, k, num, "obj_Grp_2") && deviceState(arr_obj_Grp_2_State, k, "obj_Grp_2") == 0) {
      hit = k;
      break;
    }
  }
  if (hit < 0) return;
  // Comes after the search, so a hit that does not count cannot renew the time.
  restartCountdown();
  setDeviceState(arr_obj_Grp_2_State, hit, 1, "obj_Grp_2");
  const int l1 = lampsOfGroup1();
  if ((Target_No_Order_Grp_2 || Target_Order_Grp_2 || Target_Type_Stationary) && lampsOfGroup2() > 0 &&
      isLampPosition(l1 + hit))
    setLamp(l1 + hit, 0, "obj_Grp_2_Leds");
  Step += 1;
  // With h1 at 3 and 2 devices, the first hit moves Step from 4 to 5 and m is 1, the second
  // target; the next hit gives 6 and ends the raising.
  if (Target_Order_Grp_2 && Step < h1 + devicesOfGroup2() + 1) {
    const int m = Step - h1 - 1;
    setDeviceState(arr_obj_Grp_2_State, m, 0, "obj_Grp_2");
    raiseTarget(target_Grp_2, m, "obj_Grp_2");
    if (m < lampsOfGroup2()) setLamp(l1 + m, 1, "obj_Grp_2_Leds");
  }
  showPhase2Count();
  finishGroup2Count();
}

// Pause mode ends: targets stand or lie as remembered.
void Mission_Start::Pause_Stop_Target_Gpr1() {
  for (int i = 0; i < static_cast<int>(target_Grp_1.size()); ++i) {
    if (deviceState(arr_obj_Grp_1_State, i, "obj_Grp_1") == 1) lowerTarget(target_Grp_1, i, "obj_Grp_1");
    else raiseTarget(target_Grp_1, i, "obj_Grp_1");
  }
  Pause_Stop_Bumper_Gpr1();
}

void Mission_Start::Pause_Stop_Target_Gpr2() {
  // Stationary targets are neither raised nor lowered, so only their lamps are restored.
  if (!Target_Type_Stationary) {
    for (int k = 0; k < static_cast<int>(target_Grp_2.size()); ++k) {
      if (deviceState(arr_obj_Grp_2_State, k, "obj_Grp_2") == 1) lowerTarget(target_Grp_2, k, "obj_Grp_2");
      else raiseTarget(target_Grp_2, k, "obj_Grp_2");
    }
  }
  Pause_Stop_Bumper_Gpr2();
}
