#pragma once
// The drain: every ball entering this trigger volume goes to the game manager.

#include "platform/engine/object.h"

class Manager_Game;

class Pinball_TriggerForBall : public pl::engine::Component {
 public:
  /// Scene field; looked up as "Manager_Game" when empty.
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;
  pl::engine::Ref<Manager_Game> gameManager;

  void onStart() override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
};
