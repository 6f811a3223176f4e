#include "game/enemies/walker_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/enemy_trigger_controller.h"

namespace game {
namespace {

constexpr const char* kAtlas = "Sprites/enemies.atlas";

std::vector<engine::Sprite> frames(std::string_view prefix) {
  auto atlas = engine::SpriteAtlas::load(kAtlas);
  return atlas ? atlas->frames(prefix) : std::vector<engine::Sprite>{};
}

engine::Sprite sprite(std::string_view name) {
  auto atlas = engine::SpriteAtlas::load(kAtlas);
  return atlas && atlas->has(name) ? atlas->get(name) : engine::Sprite{};
}

struct WalkerSpec {
  const char* templateName;
  const char* art;  // sprite name prefix in the enemies sheet
  float speed;
  float animationSpeed;
  int lifes;
  bool shell;        // stunned by a stomp, then kicked
  bool stompable;    // a stomp hurts it (else it hurts the stomper)
  bool blinks;       // blinks, protected, after a non-lethal hit
  const char* die;   // one picture ("_flat", "_shell") or a prefix of several ("_die")
  bool animatedDie;  // several die frames
};

// Growing in difficulty: the worm dies at one stomp, turtle and snail curl up into kickable shells,
// the crab takes two stomps and the hedgehog cannot be stomped at all.
const WalkerSpec kWalkers[] = {
    {"mushroomPrefab", "worm", 2.5f, 0.2f, 1, false, true, false, "_flat", false},
    {"turtlePrefab", "turtle", 3.0f, 0.15f, 2, true, true, false, "_shell", false},
    {"snailPrefab", "snail", 1.5f, 0.25f, 2, true, true, false, "_shell", false},
    {"hedgehogPrefab", "hedgehog", 2.5f, 0.15f, 1, false, false, false, "_flat", false},
    {"crabPrefab", "crab", 4.0f, 0.1f, 2, false, true, true, "_die", true},
};

const WalkerSpec* findSpec(std::string_view name) {
  for (const WalkerSpec& w : kWalkers) {
    if (name == w.templateName) return &w;
  }
  return nullptr;
}

}  // namespace

EnemyControllerBase& buildEnemyParts(engine::GameObject& obj, const EnemyPartsOptions& options) {
  obj.setTag(Tags::Enemy);
  obj.setLayer(EnemyControllerBase::kPhysicsLayer);
  auto& rb = obj.addComponent<engine::Rigidbody2D>();
  rb.setBodyType(options.kinematic ? engine::BodyType::Kinematic : engine::BodyType::Dynamic);
  rb.setFreezeRotation(true);
  const engine::Vec2 centre{0.5f, options.size.y / 2};
  auto& box = obj.addComponent<engine::BoxCollider2D>(options.size, centre);
  box.setTrigger(options.kinematic);
  // The walking speed is set once per turn: friction would slow it to a stop.
  box.setFriction(0);
  if (!options.kinematic) box.setEdgeRadius(0.02f);

  engine::GameObject& spriteObj = obj.createChild("Sprite");
  spriteObj.transform().setLocalPosition({0.5f, 0.5f, 0});
  spriteObj.addComponent<engine::SpriteRenderer>();

  auto& e = obj.addComponent<EnemyControllerBase>();
  e.isKinematic = options.kinematic;
  e.isBoss = options.boss;
  // The map object's top-left corner is the cell's; the origin stands on the cell's bottom edge.
  e.adjustYPos = -1;

  engine::GameObject& trigger = obj.createChild("Trigger");
  trigger.setTag(Tags::Enemy);
  auto& tc = trigger.addComponent<engine::BoxCollider2D>(options.size, centre);
  tc.setTrigger(true);
  auto& forward = trigger.addComponent<EnemyTriggerController>();
  forward.enemy = &obj;
  return e;
}

bool isWalkerTemplate(std::string_view templateName) {
  return findSpec(templateName) != nullptr;
}

bool buildWalker(engine::GameObject& obj, std::string_view templateName) {
  const WalkerSpec* w = findSpec(templateName);
  if (!w) return false;
  EnemyControllerBase& e = buildEnemyParts(obj, {});
  const std::string art = w->art;
  e.movementVelocity = w->speed;
  e.animationSpeed = w->animationSpeed;
  e.lifes = w->lifes;
  e.walkSprites = frames(art + "_walk");
  if (w->animatedDie) {
    e.dieSprites = frames(art + w->die);
  } else if (engine::Sprite s = sprite(art + w->die); s.texture()) {
    e.dieSprites = {s};
  }
  if (w->shell) {
    e.canSlide = true;
    e.pauseEnemyWhenLifesCount = 1;
  }
  e.isKillableByStomp = w->stompable;
  e.animateWhenDecreaseLife = w->blinks;
  if (!e.walkSprites.empty()) {
    obj.transform().find("Sprite")->gameObject().getComponent<engine::SpriteRenderer>()->setSprite(e.walkSprites[0]);
  }
  return true;
}

}  // namespace game
