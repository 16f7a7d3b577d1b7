#pragma once
// Set-up of a lamp group that is not a mission: hands its lamps to the
// group player on the same object when first enabled. Such groups carry the
// tag "Leds_Groups", so the game manager pauses them with the game and puts
// them in its default lamp show.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Manager_Grp_Leds final : public pl::engine::Component {
 public:
  std::vector<pl::engine::Ref<pl::engine::Object>> obj_Led;  ///< scene: the group's lamps, in column order

  void onStart() override;
};
