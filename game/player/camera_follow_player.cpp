/*
 * Sizes the level view once at creation, then moves the camera and its two background layers in
 * each late update. The view width goes to GameManager for others to use, and the map bounds are
 * read back from there every frame. Layer movement is derived from the camera's own clamped step,
 * so the layers rest while the camera is held at a bound.
 */
#include "game/player/camera_follow_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"

namespace game {

// With bounds 0 to 100 and width 24 the centre stays within 12 to 88, so a target at 5 gives 12.
// With bounds 0 to 20, lo is 12 and hi is 8; the outer max then picks 12, the left edge.
float CameraFollowPlayer::clampedX(float targetX, float minBound, float maxBound, float width) {
  const float lo = minBound + width / 2;
  const float hi = maxBound - width / 2;
  // Not std::clamp: with lo > hi (an area narrower than the view) that is undefined.
  return std::max(lo, std::min(targetX, hi));
}

void CameraFollowPlayer::onCreated() {
  camera_ = getComponent<engine::Camera>();
  engine::Camera* cam = camera_.get();
  orthographicSize = cam ? cam->orthographicSize() : 7.0f;
  if (cam) {
    cam->setProjection(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                       cam->nearClipPlane, cam->farClipPlane);
  }
  // A half height of 7 gives 19 / 11 * 14, about 24.2 units.
  screenWidth = aspect * orthographicSize * 2;
  GameManager& gm = GameManager::Instance();
  gm.cameraWidth = screenWidth;
  engine::Vec3 p = transform().position();
  // Puts the view's left edge at x 0, matching the lower bound set below.
  p.x = screenWidth / 2;
  transform().setPosition(p);
  gm.mapBoundsMin = 0;
  lastXPos = p.x;
}

void CameraFollowPlayer::lateUpdate() {
  // Returning early leaves lastXPos alone, so the next followed frame measures its step from the
  // last followed position.
  if (engine::Time::timeScale() == 0 || !followObject) return;
  engine::GameObject* target = followedObject.get();
  if (!target) return;
  const GameManager& gm = GameManager::Instance();
  engine::Vec3 p = transform().position();
  p.x = clampedX(target->transform().position().x, gm.mapBoundsMin, gm.mapBoundsMax, screenWidth);
  transform().setPosition(p);
  const float delta = p.x - lastXPos;
  // A jump from 12 to 200 would shift the layers far out of view, so they are centred on the
  // camera instead. A step of exactly 5 still shifts.
  if (std::fabs(delta) > moveWhenDistance) {
    for (engine::GameObject* layer : {background1.get(), background2.get()}) {
      if (!layer) continue;
      engine::Vec3 lp = layer->transform().position();
      lp.x = p.x;
      layer->transform().setPosition(lp);
    }
  } else {
    auto shift = [delta](engine::GameObject* layer, float speed) {
      if (!layer) return;
      engine::Vec3 lp = layer->transform().position();
      // Layers move against the camera: at the default speeds a step of 1 moves background1 by
      // -0.9 and background2 by -0.5.
      lp.x -= delta * speed;
      layer->transform().setPosition(lp);
    };
    shift(background1.get(), backgroundSpeed);
    shift(background2.get(), foregroundSpeed);
  }
  lastXPos = p.x;
}

}  // namespace game
