// The counting element types: bumpers, spinners and holes. Group 1 counts
// every device whose number matches (two bumpers with one number count
// twice), group 2 only the first; phase 2 starts without additions.

#include "missions/Mission_Start.h"
#include "missions/mission_groups.h"
#include "platform/engine/object.h"

using pl::engine::Component;
using pl::engine::Object;

// Collects the bumpers, spinners and holes of both groups and routes their hits through the phases
// of a mission. The collect step fills one list per type, the Part_1 methods count on group 1, the
// Part_2 methods open phase 2, and the Part_3 methods count on group 2. Step is the shared
// progress value that decides which phase a hit belongs to. The finish methods then add the
// feedback and the skillshot check.
void Mission_Start::F_First_Bumper_Grp1() { collect(obj_Grp_1, Bumper_Grp_1, "obj_Grp_1"); }
void Mission_Start::F_First_Bumper_Grp2() { collect(obj_Grp_2, Bumper_Grp_2, "obj_Grp_2"); }
void Mission_Start::F_First_Spinner_Grp1() { collect(obj_Grp_1, Spinner_Grp_1, "obj_Grp_1"); }
void Mission_Start::F_First_Spinner_Grp2() { collect(obj_Grp_2, Spinner_Grp_2, "obj_Grp_2"); }
void Mission_Start::F_First_Hole_Grp1() { collectNamed(obj_Grp_1, "Hole", Hole_Grp_1, "obj_Grp_1"); }
void Mission_Start::F_First_Hole_Grp2() { collectNamed(obj_Grp_2, "Hole", Hole_Grp_2, "obj_Grp_2"); }

// Finds components by type name, for a type that is not named as a C++ class here.
void Mission_Start::collectNamed(const std::vector<ObjectRef>& objects, std::string_view typeName,
                                 std::vector<pl::engine::Ref<Component>>& out, std::string_view field) {
  out.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Object* o = objects[i].get();
    Component* found = nullptr;
    // Climbs from the component's own type through its bases, so a derived type also matches; the
    // first match is kept.
    if (o)
      for (const auto& c : o->components())
        for (const pl::engine::TypeInfo* t = &c->type(); t && !found; t = t->base())
          if (t->name() == typeName) found = c.get();
    // Added even when null, so that out keeps the length and the indexes of objects.
    out.emplace_back(found);
    if (!found)
      fault(field, "entry " + std::to_string(i) + " is " +
                       (o ? "'" + o->path() + "', which has no " + std::string(typeName) : std::string("empty")) +
                       "; give the group's devices their component");
  }
}

void Mission_Start::Part_1_Type_Bumper_Gpr1(int num) { countGroup1(Bumper_Grp_1, num); }
void Mission_Start::Part_1_Type_Spinner_Gpr1(int num) { countGroup1(Spinner_Grp_1, num); }
void Mission_Start::Part_1_Type_Hole_Gpr1(int num) { countGroup1(Hole_Grp_1, num); }

// The device number is ignored. With HowManyTime_Gpr1 at 3 only Step 3 passes, so hits before or
// after that point do nothing.
void Mission_Start::Part_2_Type_Bumper_Gpr2(int) {
  if (Step == HowManyTime_Gpr1) startPhase2(ElementType::Bumper);
}
void Mission_Start::Part_2_Type_Spinner_Gpr2(int) {
  if (Step == HowManyTime_Gpr1) startPhase2(ElementType::Spinner);
}
void Mission_Start::Part_2_Type_Hole_Gpr2(int) {
  if (Step == HowManyTime_Gpr1) startPhase2(ElementType::Hole);
}

void Mission_Start::Part_3_Type_Bumper_Gpr2(int num) { countGroup2(Bumper_Grp_2, num); }
void Mission_Start::Part_3_Type_Spinner_Gpr2(int num) { countGroup2(Spinner_Grp_2, num); }
void Mission_Start::Part_3_Type_Hole_Gpr2(int num) { countGroup2(Hole_Grp_2, num); }

// Expects Step to include the hit already. With a goal of 3, Steps 1 and 2 give the Part1 feedback
// and the completing hit does not, while the skillshot is tested on every call.
void Mission_Start::finishGroup1Count(int num) {
  if (Step < HowManyTime_Gpr1) feedback(Moment::Part1);
  if (b_Mission_SkillShot && Skillshot_Target_num == num) Skillshot_Mission_Complete();
}

void Mission_Start::finishGroup2Count() {
  if (Step < HowManyTime_Gpr1 + HowManyTime_Gpr2) feedback(Moment::Part3);
}

// Puts the full Mission_Time back, but only in missions that renew their time with each hit.
void Mission_Start::restartCountdown() {
  if (!b_Mission_Multi_Timer) return;
  b_MissionTimer = true;
  missionTimer = static_cast<float>(Mission_Time);
}
