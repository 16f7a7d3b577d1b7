// What a table scene must give its camera rig: every view the selector can
// reach has a target, the following views have their moving targets, and
// every focus volume names a focus zone that exists and has a target.
// Registered as a scene check (the validator and the table's own start run it).

#include <string>
#include <vector>

#include "cameras/CameraSmoothFollow.h"
#include "cameras/Camera_Movement.h"
#include "cameras/FocusCamEnterExit.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"

namespace pl::cameras {
namespace {

// Appends one issue under the follower's path when set is false. The text of why lands after "is
// not set; ", so callers word it as the consequence, the remedy or both.
void need(bool set, const CameraSmoothFollow& f, const std::string& field, const std::string& why,
          std::vector<engine::SceneIssue>& issues) {
  if (!set) issues.push_back({f.object().path(), "CameraSmoothFollow." + field + " is not set; " + why});
}

// Checks each follower by itself first, then holds the view selector and the focus volumes against
// the one follower on "Pivot_Cam", the object FocusCamEnterExit also looks up by name. Issues are
// only appended, so entries already in the list stay.
void checkCameraScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  const std::vector<CameraSmoothFollow*> pivots = scene.findComponents<CameraSmoothFollow>(true);
  const std::vector<FocusCamEnterExit*> volumes = scene.findComponents<FocusCamEnterExit>(true);
  const CameraSmoothFollow* pivot = nullptr;
  // A "Pivot_Cam" without a CameraSmoothFollow leaves pivot null and is reported below in the same
  // way as a missing one.
  if (engine::Object* o = scene.findIncludingInactive("Pivot_Cam")) pivot = o->getComponent<CameraSmoothFollow>();

  for (const CameraSmoothFollow* f : pivots) {
    need(static_cast<bool>(f->obj_Follow_Ball), *f, "obj_Follow_Ball", "name the ball tracker object", issues);
    // With Mode2DCam set only the ball tracker is required, so the targets of the separate views
    // are not asked for.
    if (f->Mode2DCam) continue;
    const std::string skipped = " is skipped; name the view's target object";
    need(static_cast<bool>(f->cam1.Target_Fixed_Cam_1), *f, "cam1.Target_Fixed_Cam_1", "view 1" + skipped, issues);
    need(static_cast<bool>(f->cam1.Target_Vertical_Cam_1), *f, "cam1.Target_Vertical_Cam_1",
         "view 1 cannot follow the ball; name the target it moves", issues);
    need(static_cast<bool>(f->cam2.Target_Fixed_Cam_2), *f, "cam2.Target_Fixed_Cam_2", "view 2" + skipped, issues);
    need(static_cast<bool>(f->cam2.Target_Horizontal_Cam_2), *f, "cam2.Target_Horizontal_Cam_2",
         "view 2 cannot follow the ball; name the target it moves", issues);
    need(static_cast<bool>(f->cam3.Target_Fixed_Cam_3), *f, "cam3.Target_Fixed_Cam_3", "view 3" + skipped, issues);
    // One target serves both view 4 and view 6, hence a single issue that names the two.
    need(static_cast<bool>(f->cam4.Target_Fixed_Cam_4), *f, "cam4.Target_Fixed_Cam_4",
         "views 4 and 6 (multiball)" + skipped, issues);
    need(static_cast<bool>(f->camPlunger.Target_Plunger), *f, "camPlunger.Target_Plunger",
         "the plunger view" + skipped, issues);
  }

  // The path is empty because the issue belongs to the scene and not to one object; it is added
  // once, however many Camera_Movement components there are.
  if (!scene.findComponents<Camera_Movement>(true).empty() && !pivot)
    issues.push_back({"", "has a Camera_Movement but no object \"Pivot_Cam\" with a CameraSmoothFollow; add the camera "
                          "pivot or the view selector changes nothing"});
  for (const FocusCamEnterExit* v : volumes) {
    const std::string at = v->object().path();
    if (!pivot) {
      issues.push_back({at, "is a focus volume but the scene has no \"Pivot_Cam\" with a CameraSmoothFollow; add the "
                            "camera pivot"});
      continue;
    }
    // -1 means leaving a zone, so there is no index to check. The test comes before the range
    // check, which would otherwise report it as negative.
    if (v->FocusCam == -1) continue;
    // The negative test runs first, so the cast to an unsigned size only sees 0 or more. With
    // three zones, 0 to 2 pass and 3 is reported.
    if (v->FocusCam < 0 || static_cast<std::size_t>(v->FocusCam) >= pivot->focusCams.size()) {
      // The size is cast to int before 1 is taken off; subtracting from an unsigned 0 would wrap
      // to a huge number in the message.
      issues.push_back({at, "FocusCamEnterExit.FocusCam is " + std::to_string(v->FocusCam) + " but Pivot_Cam's focusCams has " +
                                std::to_string(pivot->focusCams.size()) + " zones; use -1 (leave) or a zone from 0 to " +
                                std::to_string(static_cast<int>(pivot->focusCams.size()) - 1)});
      continue;
    }
    // The index is known to be in range here. The issue is filed under the pivot, where the target
    // has to be set, and quotes the volume that asks for it; two volumes naming the same zone give
    // two issues.
    if (!pivot->focusCams[static_cast<std::size_t>(v->FocusCam)].Target_Fixed)
      issues.push_back({pivot->object().path(), "CameraSmoothFollow.focusCams[" + std::to_string(v->FocusCam) +
                                                    "].Target_Fixed is not set but '" + at +
                                                    "' asks for that zone; name the zone's target object"});
  }
}

}  // namespace

PL_REGISTER_SCENE_CHECK(cameras, &checkCameraScene);

}  // namespace pl::cameras
