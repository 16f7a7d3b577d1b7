/*
 * Registers the marker's colour, size switch and size as scene fields.
 */
#include "devices/gizmo.h"

PL_REGISTER_COMPONENT(gizmo) {
  PL_FIELD(GizmoColor);
  PL_FIELD(b_Size);
  PL_FIELD(GizmoSize);
}
