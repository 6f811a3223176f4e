/*
 * Saves a captured frame as a PNG; no frame or a failed save gives false.
 */
#include <SDL.h>

#include "engine/platform/window.h"
#include "engine/render/texture.h"

namespace engine {

bool DisplayBackend::saveScreenshot(const std::string& pngPath) {
  auto frame = capture();
  return frame && frame->savePng(pngPath);
}

}  // namespace engine
