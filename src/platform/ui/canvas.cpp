/*
 * Works out a canvas's pixels per layout unit and ties the canvas to its scene's UiSystem, which
 * it joins when enabled and leaves when disabled. A dot-matrix canvas also gets its grid in
 * onCreate, sized from the scene fields.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"

namespace pl::ui {

PL_REGISTER_COMPONENT(Canvas) {
  PL_FIELD(renderMode);
  PL_FIELD(sortingOrder);
  PL_FIELD(worldCamera);
  PL_FIELD(scaleMode);
  PL_FIELD(referenceResolution);
  PL_FIELD(matchWidthOrHeight);
  PL_FIELD(scaleFactor);
  PL_FIELD(columns);
  PL_FIELD(rows);
  PL_FIELD(onColor);
  PL_FIELD(offColor);
  PL_FIELD(backColor);
  PL_FIELD(dotRadius);
  PL_FIELD(panelSize);
  PL_FIELD(layer);
}

namespace {
constexpr int kMaxDots = 1024;
}

float Canvas::scaleFor(Vec2 size) const {
  float s = 1;
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    s = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && size.x > 0 && size.y > 0) {
    // Blend in log space so that matching halfway treats a doubled width and
    // a halved height alike.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 1280 × 720 reference and a 2560 × 360 screen, lw is 1 and lh is -1; a match of 0.5
    // blends them to 0, giving a scale of 1.
    const float lw = std::log2(size.x / referenceResolution.x), lh = std::log2(size.y / referenceResolution.y);
    s = std::exp2(lw + (lh - lw) * m);
  }
  // Also turns a zero, negative or tiny scaleFactor into 1.
  return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

void Canvas::onCreate() {
  if (renderMode == RenderMode::DotMatrix) {
    if (columns < 1 || rows < 1 || columns > kMaxDots || rows > kMaxDots) {
      log::error("ui: canvas ", object().path(), ": columns ", columns, " × rows ", rows, " is outside 1..", kMaxDots,
                 "; set both to the LCD's dot count");
      // The canvas still gets a valid grid: 0 columns become 1, and 2000 become 1024.
      columns = std::clamp(columns, 1, kMaxDots);
      rows = std::clamp(rows, 1, kMaxDots);
    }
    dots_ = std::make_unique<render::DotMatrix>(columns, rows);
  }
  if (renderMode == RenderMode::Camera && !worldCamera)
    log::warn("ui: canvas ", object().path(), ": camera mode without a worldCamera; it is drawn over the whole frame");
}

void Canvas::onEnable() { uiOf(scene()).addCanvas(*this); }

void Canvas::onDisable() {
  // Tolerates a scene without a UiSystem, where there is no list to leave.
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace pl::ui
