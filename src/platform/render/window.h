#pragma once
// The game window (SDL2) with its GL context: resizable, fullscreen toggle,
// vsync where available, high-DPI aware (the drawable size is what the
// renderer uses), portrait or landscape by its aspect.

#include <memory>
#include <string>

#include "platform/render/gl_context.h"
#include "platform/render/image.h"

namespace pl::render {

/// How to open the window.
struct WindowOptions {
  std::string title = "Pinlight";   ///< window title
  int width = 1280;                 ///< logical size (points)
  int height = 720;                 ///< logical size (points)
  bool fullscreen = false;          ///< start in desktop fullscreen
  bool vsync = true;                ///< adaptive vsync, then plain vsync, where available
  bool fitToDisplay = true;         ///< shrink (keeping the aspect) to the display's usable area
  Image icon;                       ///< window icon; none when empty
};

/// A window size in points.
struct WindowSize {
  int width = 0, height = 0;
};
/// `wanted` shrunk, keeping its aspect, until it fits within `room` (each side
/// at least 1); unchanged when it already fits or the room is unknown (0).
WindowSize fitWithin(WindowSize wanted, WindowSize room);

/// Orientation from the window's aspect.
enum class Orientation : uint8_t { Landscape, Portrait };

/// An SDL window with a GL 3.3 core context.
class Window : public GlContext {
 public:
  /// Called for every SDL event the window polls (the input module reads
  /// them); `sdlEvent` points to an SDL_Event.
  using EventListener = void (*)(const void* sdlEvent, void* user);

  /// Opens a window; nullptr (and `error`) when SDL video or GL fails, or
  /// when there is no display: SDL's invisible "offscreen" and "dummy"
  /// drivers are refused unless SDL_VIDEODRIVER names them.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool makeCurrent() override;
  bool hasWindow() const override { return true; }
  void swapBuffers() override;

  /// Polls all pending events: handles resizes and close, forwards each
  /// event to the listener. Returns false once the window was asked to close.
  bool pollEvents();
  /// Sets the event listener (nullptr removes it).
  void setEventListener(EventListener listener, void* user);
  /// Switches between desktop fullscreen and windowed.
  void toggleFullscreen();
  /// True in fullscreen.
  bool fullscreen() const { return fullscreen_; }
  /// Turns vsync on or off; false when the driver refuses.
  bool setVsync(bool on);
  /// Drawable size in pixels (differs from the logical size on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;  ///< drawable height in pixels
  /// The refresh rate of the display the window is on, in Hz (0 when unknown).
  int refreshRate() const;
  /// Portrait when taller than wide.
  Orientation orientation() const;
  /// True once since the last call when the drawable size changed.
  bool takeResized();
  /// The SDL_Window* (for the input module's event translation).
  void* nativeWindow() const { return window_; }
  /// True after a close request.
  bool closeRequested() const { return closeRequested_; }
  /// What made the window unusable (an X server error, logged when it
  /// happened), "" while it works; pollEvents returns false from then on.
  const std::string& failure() const { return failure_; }
  /// Logical size in points.
  WindowSize size() const;
  /// Name of SDL's video driver ("x11", "wayland", …).
  static std::string videoDriver();

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  EventListener listener_ = nullptr;
  void* listenerUser_ = nullptr;
  bool fullscreen_ = false;
  bool resized_ = false;
  bool closeRequested_ = false;
  std::string failure_;
};

}  // namespace pl::render
