#pragma once
// A mission's number on its table. The game manager collects it from every
// object tagged "Missions" to tell one mission from another: to pause every
// mission but the one that runs, and to tell a mission that its multiball is
// over. Unique per table and never -1 (-1 means "no mission").

#include <climits>

#include "platform/engine/object.h"

namespace pl::missions {

/// The number of a mission object that has no MissionIndex: it matches no
/// mission number a scene can give but its own.
inline constexpr int kNoMissionIndex = INT_MIN;

}  // namespace pl::missions

class MissionIndex : public pl::engine::Component {
 public:
  /// Scene field: the mission's number.
  int mission_Index = 0;

  /// The mission's number.
  int F_index() const { return mission_Index; }
};
