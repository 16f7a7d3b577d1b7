#include "platform/ui/rect_transform.h"

namespace pl::ui {

PL_REGISTER_COMPONENT(RectTransform) {
  PL_FIELD(anchorMin);
  PL_FIELD(anchorMax);
  PL_FIELD(pivot);
  PL_FIELD(anchoredPosition);
  PL_FIELD(sizeDelta);
}

render::Rect layoutRect(const render::Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
  const float spanX = (anchorMax.x - anchorMin.x) * parent.width, spanY = (anchorMax.y - anchorMin.y) * parent.height;
  const float w = spanX + sizeDelta.x, h = spanY + sizeDelta.y;
  // The anchored position is measured from the point of the anchor span that the pivot names.
  const float refX = parent.x + parent.width * anchorMin.x + spanX * pivot.x;
  const float refY = parent.y + parent.height * anchorMin.y + spanY * pivot.y;
  const float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

}  // namespace pl::ui
