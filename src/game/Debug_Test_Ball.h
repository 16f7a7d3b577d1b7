#pragma once
// Developer test launcher: holds a ball at obj_Spawn while Input_Key is down
// and shoots it along the launcher's forward direction when the key goes up.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/engine/template.h"

class Debug_Test_Ball : public pl::engine::Component {
 public:
  // Scene fields.
  pl::engine::TemplateRef obj_Ball;
  pl::engine::Ref<pl::engine::Object> obj_Spawn;
  pl::engine::Asset<pl::audio::Clip> a_Loading;
  pl::engine::Asset<pl::audio::Clip> a_Shoot;
  float TimeBeforeShootTheBall = 1;
  float Force = 2;
  bool ReuseBall = true;
  std::string Input_Key;

  void onFrame(float dt) override;

 private:
  pl::engine::Routine shoot(pl::engine::Ref<pl::engine::Object> ball);
  pl::engine::Ref<pl::engine::Object> ball_;
};
