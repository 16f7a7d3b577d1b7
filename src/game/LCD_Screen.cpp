#include "game/LCD_Screen.h"

#include "cameras/CameraSmoothFollow.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"

void LCD_Screen::onStart() {
  const pl::input::Input& in = pl::input::inputOf(engine());
  OneTime = in.screenWidth() >= in.screenHeight();
  place(Screen_Position_X, Screen_Position_Y);
  MainCam.reset();
  if (pl::engine::Object* pivot = scene().find("Pivot_Cam")) MainCam = pivot->getComponent<CameraSmoothFollow>();
}

void LCD_Screen::onFrame(float) {
  const pl::input::Input& in = pl::input::inputOf(engine());
  const int w = in.screenWidth();
  const int h = in.screenHeight();
  if (w < h) {
    const int view = baseView();
    if (view == 3 || view == 4) {
      place(0.5f, 0.94f);
      if (OneTime) { show(true); OneTime = false; }
    } else {
      place(0.5f, Screen_Position_Y);
      if (!OneTime) { show(false); OneTime = true; }
    }
  } else if (w > h) {
    place(Screen_Position_X, Screen_Position_Y);
    if (OneTime) { show(true); OneTime = false; }
  }
}

void LCD_Screen::place(float x, float y) {
  if (!cam || !lCD_Screen) return;
  lCD_Screen->transform().setPosition(cam->viewportToWorldPoint(pl::Vec3{x, y, Screen_Position_Z}));
}

void LCD_Screen::show(bool on) {
  if (lCD_Screen) lCD_Screen->setActive(on);
}

// A table without the camera follower has one fixed camera: the portrait
// layout then treats it like the follower's fixed views (3 and 4) and keeps
// the LCD at the top of the view.
int LCD_Screen::baseView() const { return MainCam ? MainCam->LastCam : 3; }

PL_REGISTER_COMPONENT(LCD_Screen) {
  PL_FIELD(Screen_Position_X);
  PL_FIELD(Screen_Position_Y);
  PL_FIELD(Screen_Position_Z);
  PL_FIELD(cam);
  PL_FIELD(lCD_Screen);
}
