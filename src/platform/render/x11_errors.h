#pragma once
// Our own handlers for X server errors (private to the render module).
// Xlib's default handlers print a raw error and end the program; a window
// destroyed from outside or a refused GL context should instead end the
// game with a message of ours.

#include <string>

namespace pl::render::detail {

/// Installs the handlers once SDL's X11 video driver runs (no-op otherwise).
/// A protocol error is recorded (see takeX11Error); a lost connection to the
/// X server logs a line and ends the process with status 4.
void installX11ErrorHandlers();
/// The first X protocol error since the last call, as text ("" when none).
std::string takeX11Error();
/// The X display of an SDL window (an SDL_Window*), null when it is not on X11.
void* x11DisplayOf(void* sdlWindow);
/// Waits until the X server has answered every request sent on `display`,
/// so that errors they cause reach our handler (null: nothing to do).
void syncX11(void* display);

}  // namespace pl::render::detail
