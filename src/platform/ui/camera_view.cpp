#include "platform/ui/ui_system.h"

namespace pl::ui {

// Camera canvases fill the whole frame until cameras carry viewports of their own.
render::Rect cameraViewport(engine::Object&, Vec2 size) { return {0, 0, size.x, size.y}; }

}  // namespace pl::ui
