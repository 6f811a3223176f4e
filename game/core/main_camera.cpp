/*
 * Reads the size afresh from the current main camera on every call.
 */
#include "game/core/main_camera.h"

#include "engine/render/camera.h"

namespace game {

float mainCameraOrthographicSize() {
  if (engine::Camera* cam = engine::Camera::main()) return cam->orthographicSize();
  return kLevelCameraSize;
}

}  // namespace game
