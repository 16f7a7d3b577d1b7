#pragma once
// Rectangle layout of an interface object inside its parent's rectangle:
// anchors (fractions of the parent), a pivot (fraction of its own rect),
// the pivot's offset from the anchors and the size added to the anchor span.
// The object's transform scale (x, y) scales it about its pivot.

#include "platform/engine/object.h"
#include "platform/render/types.h"

namespace pl::ui {

/// Maps an object's local layout units to frame pixels: pixel = origin + p × scale.
struct UiSpace {
  Vec2 origin;        ///< pixels
  Vec2 scale{1, 1};   ///< pixels per layout unit
  /// The pixel of a local point.
  Vec2 toPixels(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
  /// A local rectangle in pixels.
  render::Rect toPixels(const render::Rect& r) const {
    return {origin.x + r.x * scale.x, origin.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
  }
};

/// The rectangle of a child laid out in `parent` (both in the parent's units, origin bottom-left).
render::Rect layoutRect(const render::Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta);

/// Scene type "RectTransform".
class RectTransform final : public engine::Component {
 public:
  // Scene fields (canvas units; y up).
  Vec2 anchorMin{0.5f, 0.5f};     ///< lower-left anchor, fraction of the parent rect
  Vec2 anchorMax{0.5f, 0.5f};     ///< upper-right anchor, fraction of the parent rect
  Vec2 pivot{0.5f, 0.5f};         ///< fraction of this rect placed at the anchored position
  Vec2 anchoredPosition{0, 0};    ///< pivot offset from the anchor point
  Vec2 sizeDelta{100, 100};       ///< size added to the anchor span (the size when the anchors meet)

  /// The pivot (read and written at run time: moving it moves the rect).
  Vec2 getPivot() const { return pivot; }
  void setPivot(Vec2 p) { pivot = p; }
  Vec2 getAnchoredPosition() const { return anchoredPosition; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  Vec2 getSizeDelta() const { return sizeDelta; }
  void setSizeDelta(Vec2 s) { sizeDelta = s; }
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  /// This rect laid out in a parent rect (parent units).
  render::Rect rectIn(const render::Rect& parent) const {
    return layoutRect(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  }
  /// The rect in frame pixels at the last layout (interface pass or query).
  const render::Rect& screenRect() const { return screenRect_; }
  /// Set by the layout walk.
  void setScreenRect(const render::Rect& r) { screenRect_ = r; }

 private:
  render::Rect screenRect_{0, 0, 0, 0};
};

}  // namespace pl::ui
