#pragma once
// Removes its object (with its children) when first enabled: scene data that
// never takes part in a game.

#include "platform/engine/object.h"

class DestroyObject : public pl::engine::Component {
 public:
  void onStart() override;
};
