#include "game/player/background_sprite_move.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/game_background.h"

namespace game {

float BackgroundSpriteMove::widthOf(const engine::GameObject& tile) {
  const auto* r = tile.getComponent<engine::SpriteRenderer>();
  if (!r || !r->sprite()) return 0;
  return r->sprite().size().x * tile.transform().localScale().x;
}

void BackgroundSpriteMove::onCreated() {
  sizeX = widthOf(gameObject());
  if (secondBack) sizeXSecond = widthOf(*secondBack);
}

void BackgroundSpriteMove::start() {
  render = getComponent<engine::SpriteRenderer>();
  if (BackgroundObject) gameBack = BackgroundObject->getComponent<GameBackground>();
  if (render && gameBack) render->setSprite(isForeground ? gameBack->back1 : gameBack->back2);
  cam = engine::Camera::main();
  // A picture set after creation (the level's own pair) gives the tiles their real width.
  if (sizeX == 0) sizeX = widthOf(gameObject());
  if (sizeXSecond == 0 && secondBack) sizeXSecond = widthOf(*secondBack);
}

void BackgroundSpriteMove::update() {
  if (engine::Time::timeScale() == 0) return;
  syncSprite();
}

void BackgroundSpriteMove::syncSprite() {
  engine::SpriteRenderer* r = render.get();
  GameBackground* back = gameBack.get();
  if (!r || !back) return;
  const engine::Sprite& want = isForeground ? back->back1 : back->back2;
  if (!(r->sprite() == want)) r->setSprite(want);
}

void BackgroundSpriteMove::lateUpdate() {
  // The pictures change when the hero arrives in a bonus area or comes back, at the end of a tween
  // (after the updates); the camera jumps there in this same frame, so the pictures follow here
  // too, or the frame would show the other area's sky for one frame.
  syncSprite();
  if (engine::Time::timeScale() == 0) return;
  engine::Camera* c = cam.get();
  engine::GameObject* sibling = secondBack.get();
  if (!c || !sibling || sizeX <= 0) return;
  const float d = c->transform().position().x - transform().position().x;
  if (std::fabs(d) <= sizeX) return;
  engine::Vec3 p = transform().position();
  const float siblingX = sibling->transform().position().x;
  p.x = d > 0 ? siblingX + sizeXSecond - kSeamOverlap : siblingX - sizeXSecond + kSeamOverlap;
  transform().setPosition(p);
}

}  // namespace game
