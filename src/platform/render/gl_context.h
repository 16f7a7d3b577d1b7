#pragma once
// A current-able OpenGL 3.3 core context: a window's (window.h) or a
// headless one with no display (EGL surfaceless, Mesa llvmpipe works).

#include <memory>
#include <string>

namespace pl::render {

/// An OpenGL context the GL backend draws with.
class GlContext {
 public:
  virtual ~GlContext() = default;
  /// Makes the context current on the calling thread; false on failure.
  virtual bool makeCurrent() = 0;
  /// True when frames should also be copied to a window's framebuffer.
  virtual bool hasWindow() const = 0;
  /// Shows the window framebuffer (no-op headless).
  virtual void swapBuffers() = 0;
};

/// Headless context with no window or X server; nullptr (and `error`) when
/// no EGL display or GL 3.3 core context is available.
std::unique_ptr<GlContext> createHeadlessContext(std::string* error = nullptr);

}  // namespace pl::render
