#pragma once
// Places the LCD in front of the table camera by screen orientation and
// camera view: landscape at its scene place, portrait at the top on the fixed
// views 3 and 4 and hidden on the others.

#include "platform/engine/object.h"
#include "platform/render/camera_component.h"

class CameraSmoothFollow;

class LCD_Screen : public pl::engine::Component {
 public:
  float Screen_Position_X = 0.15f;  ///< scene: 0 left edge .. 1 right edge of the view
  float Screen_Position_Y = 0.9f;   ///< scene: 0 bottom .. 1 top
  float Screen_Position_Z = 8.5f;   ///< scene: distance in front of the camera
  pl::engine::Ref<pl::render::Camera> cam;  ///< scene: the camera whose view is used
  /// The camera follower of "Pivot_Cam", taken when first enabled.
  pl::engine::Ref<CameraSmoothFollow> MainCam;
  pl::engine::Ref<pl::engine::Object> lCD_Screen;  ///< scene: the LCD object placed, shown and hidden
  bool OneTime = true;              ///< the LCD is hidden (or not shown yet)

  void onStart() override;
  void onFrame(float dt) override;

 private:
  void place(float x, float y);
  void show(bool on);
  /// The base camera view: MainCam's LastCam, or 3 (a fixed view) on a table without a follower.
  int baseView() const;
};
