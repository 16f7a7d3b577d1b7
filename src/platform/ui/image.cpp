/*
 * Registers the picture component and the fields a scene can set.
 */
#include "platform/ui/image.h"

namespace pl::ui {

PL_REGISTER_COMPONENT(Image) {
  PL_FIELD(texture);
  PL_FIELD(color);
  PL_FIELD(alpha);
  PL_FIELD(border);
  PL_FIELD(pixelsPerUnit);
  PL_FIELD(raycastTarget);
}

}  // namespace pl::ui
