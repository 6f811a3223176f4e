/*
 * Opens a link through SDL and returns whether SDL accepted it; under SDL's "dummy" video driver
 * it only logs, so headless runs start no browser.
 */
#include "engine/platform/url.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

bool openUrl(const std::string& url) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    Log::info("[platform] not opening " + url + " (headless)");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning("[platform] could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
