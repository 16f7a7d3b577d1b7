/*
 * Registers the group's fields and bounds its alpha.
 */
#include "platform/ui/panel_group.h"

#include <algorithm>
#include <cmath>

namespace pl::ui {

PL_REGISTER_COMPONENT(PanelGroup) {
  PL_FIELD(alpha);
  PL_FIELD(interactable);
  PL_FIELD(blocksInput);
}

// NaN or infinity becomes 1; 1.5 clamps to 1.
void PanelGroup::setAlpha(float a) { alpha = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f; }

}  // namespace pl::ui
