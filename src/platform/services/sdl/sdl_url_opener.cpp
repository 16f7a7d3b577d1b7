/*
 * Checks an address with isWebAddress, then hands it to SDL_OpenURL, which returns 0 for success;
 * failures are logged.
 */
#include "platform/services/sdl/sdl_url_opener.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace pl::services::sdl {

bool SdlUrlOpener::open(const std::string& address) {
  if (!isWebAddress(address)) return false;
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  log::warn("SDL_OpenURL: ", SDL_GetError());
  return false;
}

}  // namespace pl::services::sdl
