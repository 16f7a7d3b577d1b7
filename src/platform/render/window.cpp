#include "platform/render/window.h"

#include <SDL.h>

#include "platform/engine/log.h"
#include "platform/render/x11_errors.h"

namespace pl::render {

namespace {
SDL_Window* sdlWindow(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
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
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
  if (!w) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (std::string x = detail::takeX11Error(); !ctx || !x.empty()) {
    if (error) *error = std::string("GL 3.3 core context: ") + (x.empty() ? SDL_GetError() : "the X server refused it: " + x);
    if (ctx) SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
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

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow(window_), &w, &h);
  return h;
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
