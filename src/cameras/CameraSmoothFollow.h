#pragma once
// The table camera pivot ("Pivot_Cam", tag "PivotCam"): moves, in its
// parent's local coordinates, between numbered views. A view is a target
// object of the table scene plus a height and depth offset (another pair in
// portrait); views 1 and 2 also follow the ball through a tracker object. A
// change of view glides the pivot to the new place and turns it to the
// target's rotation. The 2D mode drives an orthographic camera along one axis.

#include <array>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"

/// View 1: starts at a fixed target, then follows the ball up and down.
struct Cam1 {
  pl::engine::Ref<pl::engine::Object> Target_Fixed_Cam_1;
  /// Moved by the follower: its local y follows the ball.
  pl::engine::Ref<pl::engine::Object> Target_Vertical_Cam_1;
  float Max_Pos_Y_Cam_1 = 0.25f;
  float LimitCam1 = 0.07f;
  float SpeedCam_1 = 100;
  float Cam1_PosY = -6.2f;
  float Cam1_PosZ = -14;
  pl::Vec2 offsetPortaitViewPositionCam1;
};
PL_DESCRIBE_STRUCT(Cam1) {
  PL_FIELD(Target_Fixed_Cam_1);
  PL_FIELD(Target_Vertical_Cam_1);
  PL_FIELD(Max_Pos_Y_Cam_1);
  PL_FIELD(LimitCam1);
  PL_FIELD(SpeedCam_1);
  PL_FIELD(Cam1_PosY);
  PL_FIELD(Cam1_PosZ);
  PL_FIELD(offsetPortaitViewPositionCam1);
}

/// View 2: a fixed target, and a target moved along the table while the ball goes up.
struct Cam2 {
  pl::engine::Ref<pl::engine::Object> Target_Fixed_Cam_2;
  /// Moved by the follower: its local z follows the ball.
  pl::engine::Ref<pl::engine::Object> Target_Horizontal_Cam_2;
  float Max_Pos_Z_Cam_2 = 0.75f;
  float LimitCam2 = 0.45f;
  float SpeedCam_2 = 100;
  float Cam2_PosY = -6.16f;
  float Cam2_PosZ = -14;
  pl::Vec2 offsetPortaitViewPositionCam2;
};
PL_DESCRIBE_STRUCT(Cam2) {
  PL_FIELD(Target_Fixed_Cam_2);
  PL_FIELD(Target_Horizontal_Cam_2);
  PL_FIELD(Max_Pos_Z_Cam_2);
  PL_FIELD(LimitCam2);
  PL_FIELD(SpeedCam_2);
  PL_FIELD(Cam2_PosY);
  PL_FIELD(Cam2_PosZ);
  PL_FIELD(offsetPortaitViewPositionCam2);
}

/// View 3: fixed.
struct Cam3 {
  pl::engine::Ref<pl::engine::Object> Target_Fixed_Cam_3;
  float Cam3_PosY = -6.2f;
  float Cam3_PosZ = -13.3f;
  pl::Vec2 offsetPortaitViewPositionCam3;
};
PL_DESCRIBE_STRUCT(Cam3) {
  PL_FIELD(Target_Fixed_Cam_3);
  PL_FIELD(Cam3_PosY);
  PL_FIELD(Cam3_PosZ);
  PL_FIELD(offsetPortaitViewPositionCam3);
}

/// View 4 (and the multiball view 6): fixed.
struct Cam4 {
  pl::engine::Ref<pl::engine::Object> Target_Fixed_Cam_4;
  float Cam4_PosY = -6.2f;
  float Cam4_PosZ = -13.3f;
  pl::Vec2 offsetPortaitViewPositionCam4;
};
PL_DESCRIBE_STRUCT(Cam4) {
  PL_FIELD(Target_Fixed_Cam_4);
  PL_FIELD(Cam4_PosY);
  PL_FIELD(Cam4_PosZ);
  PL_FIELD(offsetPortaitViewPositionCam4);
}

/// View 5: the plunger view while a ball waits on the plunger.
struct CamPlunger {
  pl::engine::Ref<pl::engine::Object> Target_Plunger;
  float CamPlunger_PosY = -6.2f;
  float CamPlunger_PosZ = -13.3f;
  pl::Vec2 offsetPortaitViewPositionPlunger;
};
PL_DESCRIBE_STRUCT(CamPlunger) {
  PL_FIELD(Target_Plunger);
  PL_FIELD(CamPlunger_PosY);
  PL_FIELD(CamPlunger_PosZ);
  PL_FIELD(offsetPortaitViewPositionPlunger);
}

/// One focus zone's view (view 9), chosen by zone number.
struct FocusCams {
  pl::engine::Ref<pl::engine::Object> Target_Fixed;
  float Focus_PosY = -6.2f;
  float Focus_PosZ = -13.3f;
  float ChangeCamSpeed = 10;
  pl::Vec2 offsetPortaitViewPositionFocus;
};
PL_DESCRIBE_STRUCT(FocusCams) {
  PL_FIELD(Target_Fixed);
  PL_FIELD(Focus_PosY);
  PL_FIELD(Focus_PosZ);
  PL_FIELD(ChangeCamSpeed);
  PL_FIELD(offsetPortaitViewPositionFocus);
}

class CameraSmoothFollow : public pl::engine::Component {
 public:
  using ObjectRef = pl::engine::Ref<pl::engine::Object>;

  /// Local x of the pivot on every view but a focus view.
  static constexpr float kBaseViewX = 0.228f;

  bool DebugCamView = false;              ///< scene: tuning mode, offsets re-read every frame
  bool b_PortraitMode = false;            ///< the screen is in portrait
  pl::Vec2 tmp_offsetPortraitMode;        ///< portrait offset of the current view ((0, 0) in landscape)
  float smoothTime = 10;                  ///< follow rate of the current view
  float ChangeCamSpeed = 1;               ///< seconds per unit of the view-change parameter t
  Cam1 cam1;                              ///< scene
  Cam2 cam2;                              ///< scene
  Cam3 cam3;                              ///< scene
  Cam4 cam4;                              ///< scene
  CamPlunger camPlunger;                  ///< scene
  ObjectRef Target_Fixed_Cam_Focus1;      ///< target of the current focus view
  float CamMini_PosY = -6.2f;             ///< offsets of the current focus view
  float CamMini_PosZ = -13.3f;
  pl::Vec2 CamMini_Portrait;
  float ChangeCamSpeedMini = 3;           ///< ChangeCamSpeed used when entering the focus view
  std::vector<FocusCams> focusCams{FocusCams{}};  ///< scene: focus zones by zone number
  int LastCam = 1;                        ///< last base view selected (1 to 6)
  ObjectRef tmp_Target;                   ///< where the pivot is heading
  ObjectRef obj_Follow_Ball;              ///< scene: the ball tracker
  ObjectRef Ball;                         ///< the followed ball (tag "Ball")
  bool b_follow = true;                   ///< scene: track the ball
  pl::Vec3 InitPos;                       ///< parking place of the tracker (y and z used)
  float lastPosZ = 0;                     ///< tracker z at the last direction decision
  bool Up = false;                        ///< the ball is moving up the table
  float limit = 10;                       ///< tracker local z beyond which a following view switches target
  float speed = 1;                        ///< catch-up term of view 2
  bool Plunger_Activate = false;          ///< the plunger view holds the camera
  float Cam_Style = 0;                    ///< behaviour of the current view: 0, 1, 4, 5, 8 or 9
  bool b_ChangeCamera_Position = false;   ///< a view change is gliding
  float t = 0;                            ///< view-change parameter, from 0 upwards
  ObjectRef startPosition;                ///< the pivot itself
  ObjectRef target;                       ///< whose rotation the pivot turns to
  bool PlayerChangeTheCamera = false;     ///< an explicit change: the ball does not cut the glide short
  bool b_PauseMode = false;               ///< the game is paused
  float offsetY = 0;                      ///< offsets of the current view
  float offsetZ = 0;
  bool b_Portrait = false;                ///< one-frame request: re-apply the view in portrait
  bool b_Landscape = true;                ///< one-frame request: re-apply the view in landscape
  bool Mode2DCam = false;                 ///< scene: 2D mode
  pl::engine::Ref<pl::render::Camera> MainCamera2D;  ///< scene: the orthographic camera of 2D mode
  float PortraitOrthoSize = 0.5f;         ///< scene
  float LandscapeOrthoSize = 0.3f;        ///< scene
  float MinCam2DPositionZ = 10;           ///< scene: tracker local z range in 2D mode
  float MaxCam2DPositionZ = 42;           ///< scene
  float Ball2DOffset = 0.08f;             ///< scene
  int Camera2DSpeedFollow = 50;           ///< scene
  pl::input::Orientation LastOrientation = pl::input::Orientation::Unknown;

  /// Selects view 1-6, 8 (scripted) or 9 (focus); refused views and other numbers do nothing.
  void newTarget(int view);
  /// An explicit change: the glide is not cut short by the ball.
  void Player_Change_Camera(int view);
  /// The plunger view holds the camera (views other than 5 and 8 are refused until ExitPlunger).
  void Plunger(int view);
  void ExitPlunger(int view);
  /// Enters focus zone `value` of focusCams, or leaves the focus view with -1.
  void FocusCam(int value);
  int F_ReturnLastCam();
  bool Return_CamStyle();
  /// The game manager's drained ball: a slow follow until the next view sets its own.
  void ChangeSmoothTimeWhenBallIsLost();
  /// The current view's follow rate again (the kicker after a shot).
  void ChangeSmoothTimeInit();
  void StartPauseMode();
  void StopPauseMode();
  /// Clears stuck flipper touches after the screen turned.
  void F_OrientationChange();

  /// True when `view` (1-6, 9) has its target set, so newTarget can show it.
  bool viewIsSet(int view) const;

  void onStart() override;
  void onFrame(float dt) override;
  void onLateFrame(float dt) override;

 private:
  struct ViewSettings {
    float style = 0;
    float posY = 0, posZ = 0;
    pl::Vec2 portrait;
    pl::engine::Object* target = nullptr;
  };
  /// The settings of view 1-6 or 9; false for any other number.
  bool settingsOf(int view, ViewSettings& out) const;
  pl::engine::Routine WaitToInit();
  void trackBall3D();
  void trackBall2D();
  void follow(float dt);
  void glide(float dt);
  void tune();
  /// The goal of the pivot for `to` with the current offsets, in the pivot's parent frame.
  pl::Vec3 goalFor(const pl::engine::Object& to) const;
  void turnTowardsTarget();
  void findBall();
  void warnUnsetView(int view);

  std::array<bool, 10> warnedView_{};
};
