#pragma once
// An animation shown on the LCD (objects tagged "Led_animation", made by the
// missions from their templates). Events inside the animation call the
// operations below.

#include "platform/anim/animator.h"
#include "platform/engine/object.h"

class Anim_On_LCD : public pl::engine::Component {
 public:
  /// Mission the animation belongs to; the mission sets it on every copy it makes.
  pl::engine::Ref<pl::engine::Object> obj_Manager;
  /// The object's own animation controller, taken when first enabled.
  pl::engine::Ref<pl::anim::Animator> anim;

  /// Destroys the own object.
  void DestoyAnimGameobject();
  /// Pause toggle: freezes a running animation, restarts a frozen one.
  void Pause_Anim();
  /// Animation speed 0.
  void Start_Pause_Anim();
  /// Animation speed 1.
  void Stop_Pause_Anim();
  /// Anchors for animation events; no effect.
  void PlayAnimation();
  void StopAnimation();
  /// Sends "Mission_Fail" to obj_Manager when it is set.
  void Mission_End_Fail();
  /// Moves this object under "LCD_Content", keeping its world placement.
  void MissionStartLCDMobile();

  void onCreate() override;
};
