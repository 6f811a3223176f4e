#include "game/templates/player_templates.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/resources.h"
#include "game/core/tags.h"
#include "game/objects/bonus_items.h"
#include "game/player/bullet_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_feet_controller.h"
#include "game/player/player_trigger_controller.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr const char* kHeroAtlas = "Sprites/hero.atlas";
constexpr const char* kItemsAtlas = "Sprites/items.atlas";

// The hero's solid box before the object's scale (small 0.9 x 0.55, big 0.9 x 0.9): about
// 0.77 x 0.96 tiles small and 0.77 x 1.58 big, standing on the origin.
constexpr Vec2 kBodySize{0.85f, 1.75f};

std::shared_ptr<engine::SpriteAtlas> heroAtlas() {
  // Tools and tests that run without the game's pictures get a hero without frames.
  if (!engine::Resources::exists(kHeroAtlas)) return nullptr;
  return engine::SpriteAtlas::load(kHeroAtlas);
}

// One frame set: "hero_NAME" (or hero_NAME0, hero_NAME1, ...) for the normal look and
// "hero_fire_NAME..." for the shooting look.
PlayerController::FrameSet frameSet(const engine::SpriteAtlas* atlas, const std::string& name) {
  PlayerController::FrameSet set;
  if (!atlas) return set;
  for (const char* look : {"hero_", "hero_fire_"}) {
    PlayerController::ArraySprite2D frames;
    const std::string base = std::string(look) + name;
    if (atlas->has(base)) {
      frames.array.push_back(atlas->get(base));
    } else {
      frames.array = atlas->frames(base);
    }
    if (frames.array.empty()) return {};
    set.push_back(std::move(frames));
  }
  return set;
}

engine::BoxCollider2D& solidBox(GameObject& obj, Vec2 size, Vec2 offset) {
  auto& c = obj.addComponent<engine::BoxCollider2D>(size, offset);
  // No friction: the walk sets the speed, and nothing should drag along walls or ceilings.
  c.setFriction(0);
  c.setEdgeRadius(0.02f);
  return c;
}

engine::BoxCollider2D& triggerBox(GameObject& obj, Vec2 size, Vec2 offset) {
  auto& c = obj.addComponent<engine::BoxCollider2D>(size, offset);
  c.setTrigger(true);
  return c;
}

void buildBullet(GameObject& obj) {
  obj.setTag(Tags::Bullet);
  obj.setLayer(kBulletPhysicsLayer);
  auto& rb = obj.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  rb.setFreezeRotation(true);
  rb.setFast(true);
  rb.setGravityScale(BulletController::kGravityScale);
  solidBox(obj, {0.5f, 0.5f}, {0, 0}).setEdgeRadius(0.05f);
  GameObject& sprite = obj.createChild("Sprite");
  auto& sr = sprite.addComponent<engine::SpriteRenderer>();
  sr.setSortingOrder(5);
  GameObject& explosion = obj.createChild("Explosion");
  auto& fx = explosion.addComponent<engine::ParticleEffect>();
  fx.burstCount = 12;
  fx.duration = 0.35f;
  fx.lifetime = 0.3f;
  fx.speedMin = 2;
  fx.speedMax = 5;
  fx.gravity = 0;
  fx.startSize = 0.3f;
  fx.startColor = {1, 0.85f, 0.3f, 1};
  fx.endColor = {0.9f, 0.2f, 0.1f, 0};
  if (auto atlas = heroAtlas()) {
    if (atlas->has("fireball0")) sr.setSprite(atlas->get("fireball0"));
    if (atlas->has("spark")) fx.sprite = atlas->get("spark");
  }
  obj.addComponent<BulletController>();
}

// The air bubble of a swim stroke; it rises and goes by itself (SwimBubble, with the level objects).
void buildBubble(GameObject& obj) {
  auto& sr = obj.addComponent<engine::SpriteRenderer>();
  sr.setSortingOrder(5);
  if (engine::Resources::exists(kItemsAtlas)) {
    if (auto atlas = engine::SpriteAtlas::load(kItemsAtlas); atlas && atlas->has("bubble"))
      sr.setSprite(atlas->get("bubble"));
  }
  obj.addComponent<SwimBubble>();
}

void buildCameraWall(GameObject& obj) {
  obj.setLayer(kCameraWallPhysicsLayer);
  // Its right face is the camera's left edge; it reaches far above and below the view.
  solidBox(obj, {1, 200}, {-0.5f, 0});
}

}  // namespace

void buildPlayer(GameObject& obj) {
  obj.setTag(Tags::Player);
  obj.setLayer(kPlayerPhysicsLayer);
  auto& rb = obj.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  rb.setFreezeRotation(true);
  rb.setGravityScale(PlayerController::kGravityScale);
  solidBox(obj, kBodySize, {0, kBodySize.y / 2});

  GameObject& sprite = obj.createChild("Sprite");
  auto& sr = sprite.addComponent<engine::SpriteRenderer>();
  sr.setSortingOrder(1);

  // The feet reach a little below the body, and stay narrower than it so walls are no ground.
  GameObject& feet = obj.createChild("Feet");
  feet.setTag(Tags::PlayerFeet);
  feet.setLayer(kPlayerPhysicsLayer);
  triggerBox(feet, {0.7f, 0.2f}, {0, 0});
  auto& fc = feet.addComponent<PlayerFeetController>();
  fc.player = &obj;

  // Meets enemies, pick-ups and the level's zones; sized like the body when created.
  GameObject& bodyTrigger = obj.createChild("BodyTrigger");
  bodyTrigger.setLayer(kPlayerPhysicsLayer);
  triggerBox(bodyTrigger, kBodySize, {0, kBodySize.y / 2});
  auto& tc = bodyTrigger.addComponent<PlayerTriggerController>();
  tc.player = &obj;

  GameObject& head = obj.createChild("Head");
  head.setTag(Tags::PlayerHead);
  head.setLayer(kPlayerPhysicsLayer);
  triggerBox(head, {0.5f, 0.2f}, {0, kBodySize.y});

  // The controller comes last, so its created hook finds its companions.
  auto& pc = obj.addComponent<PlayerController>();
  pc.spriteObject = &sprite;
  pc.BulletPrefab = &playerBulletTemplate();
  pc.bubble = &playerBubbleTemplate();
  pc.cameraColliderPrefab = &cameraWallTemplate();
  auto atlas = heroAtlas();
  pc.idleFrames = frameSet(atlas.get(), "idle");
  pc.jumpFrames = frameSet(atlas.get(), "jump");
  pc.squatFrames = frameSet(atlas.get(), "squat");
  pc.shotFrames = frameSet(atlas.get(), "shot");
  pc.dieFrames = frameSet(atlas.get(), "die");
  pc.walkFrames = frameSet(atlas.get(), "walk");
  pc.swimFrames = frameSet(atlas.get(), "swim");
}

const engine::Template& playerBulletTemplate() {
  static const engine::Template t{"BulletPrefab", buildBullet};
  return t;
}

const engine::Template& playerBubbleTemplate() {
  static const engine::Template t{"bubble", buildBubble};
  return t;
}

const engine::Template& cameraWallTemplate() {
  static const engine::Template t{"cameraColliderPrefab", buildCameraWall};
  return t;
}

}  // namespace game
