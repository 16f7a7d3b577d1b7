#include "platform/render/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/log.h"

namespace pl::render::detail {

namespace {

// Written inside Xlib's callback; read by the main loop on the same thread.
std::string& pendingError() {
  static std::string error;
  return error;
}

int onProtocolError(Display* display, XErrorEvent* event) {
  std::string& pending = pendingError();
  if (!pending.empty()) return 0;
  char name[128] = "";
  XGetErrorText(display, event->error_code, name, sizeof name);
  char text[256];
  std::snprintf(text, sizeof text, "%s (request %d.%d, resource 0x%lx)", name, event->request_code,
                event->minor_code, event->resourceid);
  pending = text;
  return 0;
}

int onConnectionLost(Display*) {
  // Xlib ends the process when this returns; nothing more can be drawn.
  // Preferences are written at the end of every frame, so nothing is lost.
  pl::log::error("window: the connection to the X server was lost (the display closed or the window was killed); "
                 "ending");
  std::fflush(stderr);
  std::_Exit(4);
}

}  // namespace

void installX11ErrorHandlers() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  XSetErrorHandler(&onProtocolError);
  XSetIOErrorHandler(&onConnectionLost);
}

void* x11DisplayOf(void* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdlWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  return info.info.x11.display;
}

void syncX11(void* display) {
  if (display) XSync(static_cast<Display*>(display), False);
}

std::string takeX11Error() {
  std::string e;
  std::swap(e, pendingError());
  return e;
}

}  // namespace pl::render::detail
