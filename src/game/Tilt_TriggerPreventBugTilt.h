#pragma once
// A trigger volume that switches touch nudging on or off when a ball enters.

#include "platform/engine/object.h"

class Manager_Game;

class Tilt_TriggerPreventBugTilt : public pl::engine::Component {
 public:
  /// Scene field; looked up as "Manager_Game" when empty.
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;
  /// Scene field: the value given to touch nudging when a ball enters.
  bool b_Enable = false;

  void onStart() override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
};
