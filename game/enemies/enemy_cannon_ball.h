#pragma once
// A cannon ball fired by a cannon: it flies left at a fixed speed, turning, and goes once the camera
// no longer sees it. Its firing sound is heard only near the camera.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class Renderer2D;
}

namespace game {

class EnemyCannonBall : public engine::Component {
 public:
  static constexpr float kSpeed = 10;
  static constexpr float kTurnPerFrame = 5;  // degrees

  bool started = false;
  engine::AudioClipRef audioClip;  // the firing sound

  void onCreated() override;
  void update() override;

 private:
  void Disable();
};

}  // namespace game
