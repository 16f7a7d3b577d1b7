#pragma once
// A small table for the camera tests: the game manager, a camera rig (pivot
// with its view targets, the main camera with its animator and view
// selector, the ball tracker) and, on demand, more objects.

#include <string>

#include "cameras/CameraSmoothFollow.h"
#include "cameras/Camera_Movement.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "platform/anim/animator.h"

namespace pl::test {

struct RigOptions {
  bool twoD = false;          ///< the pivot in 2D mode
  bool view3 = true;          ///< view 3 has a target
  std::string pivotFields;    ///< more fields of the CameraSmoothFollow (",\"x\": 1")
  std::string managerFields;  ///< more fields of the Manager_Game
  std::string objects;        ///< more root objects (",{...}")
};

/// The rig with more root objects.
inline RigOptions withObjects(std::string objects) {
  RigOptions o;
  o.objects = std::move(objects);
  return o;
}

inline std::string rigJson(const RigOptions& o = {}) {
  std::string texts;
  for (int i = 0; i < 17; ++i) texts += (i ? ",\"T" : "\"T") + std::to_string(i) + "\"";
  std::string j = R"({
  "templates": {"Ball": {"name": "Ball", "tag": "Ball"}},
  "objects": [
    {"name": "Manager_Game", "components": [
      {"type": "Manager_Game", "ball": "Ball", "Txt_Game": [)" + texts + "]" + o.managerFields + R"(},
      {"type": "Manager_Input_Setting"}]},
    {"name": "Plunger_Spawn", "position": [1, 0, 2]},
    {"name": "Rig", "position": [0, 0, 10], "children": [
      {"name": "Tracker"},
      {"name": "T1", "position": [0, 1, -2], "rotation": [30, 0, 0]},
      {"name": "T1V", "position": [0, 0, -1], "rotation": [40, 0, 0]},
      {"name": "T2", "position": [0, 1.5, -2], "rotation": [35, 0, 0]},
      {"name": "T2H", "position": [0, 1, 0], "rotation": [35, 0, 0]},
      {"name": "T3", "position": [0, 3, 0], "rotation": [60, 0, 0]},
      {"name": "T4", "position": [0, 4, 1], "rotation": [70, 0, 0]},
      {"name": "TP", "position": [2, 1, -3], "rotation": [20, 10, 0]},
      {"name": "TF", "position": [1, 1, 1], "rotation": [45, 0, 0]},
      {"name": "Pivot_Cam", "tag": "PivotCam", "components": [{"type": "CameraSmoothFollow",
        "obj_Follow_Ball": "Tracker", "Mode2DCam": )" + std::string(o.twoD ? "true" : "false") + R"(,
        "cam1": {"Target_Fixed_Cam_1": "T1", "Target_Vertical_Cam_1": "T1V", "Cam1_PosY": 1, "Cam1_PosZ": -3,
                 "LimitCam1": 0.5, "SpeedCam_1": 100, "Max_Pos_Y_Cam_1": 0.5, "offsetPortaitViewPositionCam1": [2, -1]},
        "cam2": {"Target_Fixed_Cam_2": "T2", "Target_Horizontal_Cam_2": "T2H", "Cam2_PosY": 1, "Cam2_PosZ": -2,
                 "LimitCam2": 0.25, "SpeedCam_2": 50},
        "cam3": {"Target_Fixed_Cam_3": )" + std::string(o.view3 ? "\"T3\"" : "null") + R"(, "Cam3_PosY": 0.5, "Cam3_PosZ": -1},
        "cam4": {"Target_Fixed_Cam_4": "T4", "Cam4_PosY": 0.25, "Cam4_PosZ": -0.5, "offsetPortaitViewPositionCam4": [1, 0.5]},
        "camPlunger": {"Target_Plunger": "TP", "CamPlunger_PosY": 0.2, "CamPlunger_PosZ": -0.4},
        "focusCams": [{"Target_Fixed": "TF", "Focus_PosY": 0.5, "Focus_PosZ": -1, "ChangeCamSpeed": 5},
                      {"Target_Fixed": null}])" + o.pivotFields + R"(}],
       "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
          {"type": "Camera"},
          {"type": "Animator", "controller": "anim/table_camera.controller.json"},
          {"type": "Camera_Movement"}]}]}]})" + o.objects + "]}";
  return j;
}

class CameraFixture : public DeviceFixture {
 protected:
  void open(const RigOptions& o = {}) {
    load(rigJson(o), "Table_1");
    frames(1);
  }
  CameraSmoothFollow& pivot() { return comp<CameraSmoothFollow>("Pivot_Cam"); }
  Camera_Movement& selector() { return comp<Camera_Movement>("Main Camera"); }
  anim::Animator& animator() { return comp<anim::Animator>("Main Camera"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  Vec3 pivotLocal() { return object("Pivot_Cam").transform().localPosition(); }
  Vec3 local(std::string_view name) { return object(name).transform().localPosition(); }
  /// A key going down and up within the next frame, which then runs.
  void press(std::string_view key) {
    keyDown(key);
    keyUp(key);
    frames(1);
  }
  /// Frames until the pivot's glide has ended (at most `limit`); the count.
  int untilGlideEnds(int limit = 2000) {
    int n = 0;
    while (pivot().b_ChangeCamera_Position && n < limit) { frames(1); ++n; }
    return n;
  }
  void screen(int w, int h) { queue(input::InputEvent::screenSize(w, h)); }
};

}  // namespace pl::test
