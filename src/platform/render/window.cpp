#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/render/x11_errors.h"

namespace pl::render {

namespace {
SDL_Window* sdlWindow(void* p) { return static_cast<SDL_Window*>(p); }

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Drivers SDL falls back to when no display can be opened: they show nothing.
bool invisibleDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// True when SDL_VIDEODRIVER names the driver (the user asked for it).
bool askedFor(const char* driver) {
  const char* hint = std::getenv("SDL_VIDEODRIVER");
  return hint && driver && std::strstr(hint, driver) != nullptr;
}

// The room a window of the usable area may take with its frame around it.
WindowSize roomFor(SDL_Window* w, const SDL_Rect& usable) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  return {usable.w - left - right, usable.h - top - bottom};
}

void setIcon(SDL_Window* w, const Image& icon) {
  if (!icon.valid()) return;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::warn("window: the icon could not be set (", SDL_GetError(), ")");
    return;
  }
  SDL_SetWindowIcon(w, surface);
  SDL_FreeSurface(surface);
}
}  // namespace

WindowSize fitWithin(WindowSize wanted, WindowSize room) {
  if (room.width <= 0 || room.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
  const double scale = std::min(static_cast<double>(room.width) / wanted.width,
                                static_cast<double>(room.height) / wanted.height);
  return {std::max(1, static_cast<int>(std::floor(wanted.width * scale))),
          std::max(1, static_cast<int>(std::floor(wanted.height * scale)))};
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string* error) {
#if defined(__linux__) && !defined(__ANDROID__)
  // With neither variable SDL can only fall back to a driver that shows
  // nothing (after printing the Wayland client's complaint); a console
  // driver can still be asked for by name.
  if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) {
    if (error) *error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // Only an X display is named: when it cannot be reached, trying Wayland
  // next only adds the Wayland client's complaint before the same failure.
  if (envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) {
      const char* display = std::getenv("DISPLAY");
      *error = display && *display && !envSet("WAYLAND_DISPLAY")
                   ? "no display to open a window on (DISPLAY=" + std::string(display) + " cannot be reached: " +
                         SDL_GetError() + ")"
                   : std::string("SDL video: ") + SDL_GetError();
    }
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (invisibleDriver(driver) && !askedFor(driver)) {
    if (error) {
      const char* display = std::getenv("DISPLAY");
      *error = std::string("no display to open a window on (") +
               (display && *display ? "DISPLAY=" + std::string(display) + " cannot be reached"
                                    : std::string("the Wayland display cannot be reached")) +
               "; SDL fell back to its invisible \"" + driver + "\" driver)";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  detail::installX11ErrorHandlers();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own multisampled buffers; the window only
  // receives the finished frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window taller or wider than the screen hides part of the table (the
  // LCD at the top of a portrait one): shrink it to the usable area first.
  SDL_Rect usable{};
  const bool fit = o.fitToDisplay && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0;
  WindowSize size{o.width, o.height};
  if (fit) size = fitWithin(size, {usable.w, usable.h});
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags);
  if (!w) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (fit) {
    // The frame the window manager adds is known only once the window exists.
    const WindowSize framed = fitWithin(size, roomFor(w, usable));
    if (framed.width != size.width || framed.height != size.height) {
      size = framed;
      SDL_SetWindowSize(w, size.width, size.height);
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (size.width != o.width || size.height != o.height)
      log::info("window: ", o.width, "x", o.height, " does not fit the display's usable ", usable.w, "x", usable.h,
                "; opened at ", size.width, "x", size.height);
  }
  setIcon(w, o.icon);
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (std::string x = detail::takeX11Error(); !ctx || !x.empty()) {
    if (error) *error = std::string("GL 3.3 core context: ") + (x.empty() ? SDL_GetError() : "the X server refused it: " + x);
    if (ctx) SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  win->fullscreen_ = o.fullscreen;
  win->setVsync(o.vsync);
  return win;
}

Window::~Window() {
  void* display = detail::x11DisplayOf(window_);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(sdlWindow(window_));
  // Errors of closing a window destroyed from outside arrive here, while our
  // handler still takes them: SDL puts Xlib's own (which ends the program)
  // back when the video subsystem quits.
  detail::syncX11(display);
  detail::takeX11Error();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::makeCurrent() {
  return SDL_GL_MakeCurrent(sdlWindow(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(sdlWindow(window_)); }

bool Window::pollEvents() {
  if (!failure_.empty()) return false;
  if (std::string x = detail::takeX11Error(); !x.empty()) {
    failure_ = "the X server reported an error: " + x;
    pl::log::error("window: ", failure_, "; the window is unusable (destroyed from outside?), ending");
    return false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        resized_ = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
    }
    if (listener_) listener_(&e, listenerUser_);
  }
  return !closeRequested_;
}

void Window::setEventListener(EventListener listener, void* user) {
  listener_ = listener;
  listenerUser_ = user;
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(sdlWindow(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  resized_ = true;
}

bool Window::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  if (SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(1) == 0;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow(window_), &w, &h);
  return w;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(sdlWindow(window_), &mode) != 0) return 0;
  return mode.refresh_rate;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow(window_), &w, &h);
  return h;
}

WindowSize Window::size() const {
  WindowSize s;
  SDL_GetWindowSize(sdlWindow(window_), &s.width, &s.height);
  return s;
}

std::string Window::videoDriver() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

Orientation Window::orientation() const {
  return drawableHeight() > drawableWidth() ? Orientation::Portrait : Orientation::Landscape;
}

bool Window::takeResized() {
  bool r = resized_;
  resized_ = false;
  return r;
}

}  // namespace pl::render
