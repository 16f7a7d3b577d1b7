#pragma once
// How a mission reaches the devices of its groups: every lookup by position
// is bounds-checked and a position the scene data does not cover is a
// logged fault of the mission, never a read past a list. Included by the
// Mission_Start files that count hits.

#include <string>
#include <string_view>
#include <vector>

#include "devices/Bumper_js.h"
#include "devices/Rollovers.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Target.h"
#include "missions/Mission_Start.h"
#include "platform/engine/type_registry.h"

namespace pl::missions {

/// The number a device reports in its hit report.
template <class D>
int reportedIndex(const D& device) {
  return device.index;
}

/// Devices known only by their registered type name (holes): the field "index".
inline int reportedIndex(const engine::Component& device) {
  const int* index = device.type().template fieldValue<int>(device, "index");
  return index ? *index : 0;
}

}  // namespace pl::missions

template <class D>
D* Mission_Start::deviceAt(const std::vector<pl::engine::Ref<D>>& group, int i, std::string_view field) {
  if (i < 0 || i >= static_cast<int>(group.size())) {
    fault(field, "asks for device " + std::to_string(i) + " but the group has " + std::to_string(group.size()) +
                     " devices; add devices to the group or change its mode");
    return nullptr;
  }
  return group[static_cast<std::size_t>(i)].get();
}

template <class D>
bool Mission_Start::deviceHasIndex(const std::vector<pl::engine::Ref<D>>& group, int i, int num,
                                   std::string_view field) {
  const D* d = deviceAt(group, i, field);
  return d && pl::missions::reportedIndex(*d) == num;
}

template <class D>
void Mission_Start::collect(const std::vector<ObjectRef>& objects, std::vector<pl::engine::Ref<D>>& out,
                            std::string_view field) {
  out.clear();
  out.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    pl::engine::Object* o = objects[i].get();
    D* d = o ? o->getComponent<D>() : nullptr;
    out.emplace_back(d);
    if (!d)
      fault(field, "entry " + std::to_string(i) + " is " +
                       (o ? "'" + o->path() + "', which has no " + std::string(pl::engine::componentTypeName<D>())
                          : std::string("empty")) +
                       "; give the group's devices their component");
  }
}

// Bumpers, spinners and holes: group 1 counts every device with the number.
template <class D>
void Mission_Start::countGroup1(const std::vector<pl::engine::Ref<D>>& group, int num) {
  const int h1 = HowManyTime_Gpr1;
  for (int i = 0; i < static_cast<int>(group.size()); ++i) {
    if (!deviceHasIndex(group, i, num, "obj_Grp_1")) continue;
    if (Step >= h1) continue;
    if (static_cast<int>(arr_led_State.size()) >= h1 && lampsOfGroup1() > 0) setLamp(Step, 1, "obj_Grp_1_Leds");
    Step += 1;
    showPhase1Count();
    finishGroup1Count(num);
  }
}

// ... group 2 only the first device with the number.
template <class D>
void Mission_Start::countGroup2(const std::vector<pl::engine::Ref<D>>& group, int num) {
  const int h1 = HowManyTime_Gpr1;
  const int h2 = HowManyTime_Gpr2;
  for (int k = 0; k < static_cast<int>(group.size()); ++k) {
    if (!deviceHasIndex(group, k, num, "obj_Grp_2")) continue;
    if (!(h1 < Step && Step < h1 + h2 + 1)) continue;
    restartCountdown();
    const int j = Step - h1 - 1;
    if (j < lampsOfGroup2()) setLamp(lampsOfGroup1() + j, 1, "obj_Grp_2_Leds");
    Step += 1;
    showPhase2Count();
    finishGroup2Count();
    return;
  }
}
