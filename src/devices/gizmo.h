#pragma once
// Editor-only marker cube; no effect in a game.

#include "platform/engine/object.h"

class gizmo : public pl::engine::Component {
 public:
  // Scene fields.
  pl::Color GizmoColor{1, 0, 0, 0.5f};
  bool b_Size = true;
  pl::Vec3 GizmoSize{0.025f, 0.025f, 0.025f};
};
