/*
 * Puts together the objects for the enemy kinds, hazards, shots and bosses. A builder starts from
 * a common base, standard() or buildEnemyParts() for things standing in a cell and centred() for
 * things placed by their middle, then adjusts the controller and adds the kind's own component
 * where it has one. The base comes first because it makes the controller, boxes and picture that
 * later lines change. buildKind() finds a builder by name in kinds(), while extraKindTemplates()
 * hands out the ghost and the shots, which buildKind() does not know. Missing pictures and sounds
 * become empty values.
 */
#include "game/enemies/kind_templates.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/resources.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_bee.h"
#include "game/enemies/enemy_bird.h"
#include "game/enemies/enemy_boss2.h"
#include "game/enemies/enemy_boss6.h"
#include "game/enemies/enemy_boss_base.h"
#include "game/enemies/enemy_cactus.h"
#include "game/enemies/enemy_cannon_ball.h"
#include "game/enemies/enemy_chain.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/enemy_falling_block.h"
#include "game/enemies/enemy_fireball.h"
#include "game/enemies/enemy_fish.h"
#include "game/enemies/enemy_flying_fish.h"
#include "game/enemies/enemy_frog.h"
#include "game/enemies/enemy_ghost.h"
#include "game/enemies/enemy_octopus.h"
#include "game/enemies/enemy_saw.h"
#include "game/enemies/enemy_sea_bomb.h"
#include "game/enemies/enemy_spider.h"
#include "game/enemies/enemy_stone.h"
#include "game/enemies/enemy_trigger_controller.h"
#include "game/enemies/walker_templates.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

constexpr const char* kKinds = "Sprites/kinds.atlas";
constexpr const char* kHazards = "Sprites/hazards.atlas";
constexpr const char* kBossSheet = "Sprites/bosses.atlas";

std::shared_ptr<engine::SpriteAtlas> atlas(const char* path) {
  // Tools and tests that build maps from another asset folder get empty pictures, not error lines.
  if (!engine::Resources::exists(path)) return nullptr;
  return engine::SpriteAtlas::load(path);
}

// An absent sheet gives an empty list, so callers test for that before they take a first frame or
// divide by the count.
std::vector<Sprite> frames(const char* sheet, const std::string& prefix) {
  auto a = atlas(sheet);
  return a ? a->frames(prefix) : std::vector<Sprite>{};
}

// The name is checked with has() first, so one that the sheet lacks gives a blank Sprite and never
// reaches get().
Sprite sprite(const char* sheet, const std::string& name) {
  auto a = atlas(sheet);
  return a && a->has(name) ? a->get(name) : Sprite{};
}

// An unknown sound gives a null clip, which kinds::playClip() skips.
engine::AudioClipRef clip(const char* name) {
  return engine::SoundLibrary::has(name) ? engine::SoundLibrary::clip(name) : nullptr;
}

// The result is dereferenced unchecked, so the renderer must exist already: call this after
// buildEnemyParts() has made the "Sprite" child.
engine::SpriteRenderer& spriteOf(GameObject& obj) {
  return *obj.getComponentInChildren<engine::SpriteRenderer>(true);
}

// The standard enemy parts, with the kind's frames: NAME0, NAME1 ... to walk and NAME_die0 ... to die.
EnemyControllerBase& standard(GameObject& obj, const char* sheet, const std::string& art, Vec2 size, bool kinematic,
                              bool boss = false) {
  EnemyPartsOptions options;
  options.size = size;
  options.kinematic = kinematic;
  options.boss = boss;
  EnemyControllerBase& e = buildEnemyParts(obj, options);
  e.walkSprites = frames(sheet, art);
  e.dieSprites = frames(sheet, art + "_die");
  // Without walk frames the renderer stays blank unless the builder sets a picture itself, as
  // buildOctopus() does.
  if (!e.walkSprites.empty()) spriteOf(obj).setSprite(e.walkSprites.front());
  return e;
}

// Centred parts for the things that turn in place: origin at the middle, kinematic, a trigger box of
// `size` around it (offset `offset`), the picture on a "Sprite" child at the origin.
EnemyControllerBase& centred(GameObject& obj, Vec2 size, Vec2 offset, const Sprite& picture) {
  obj.setTag(Tags::Enemy);
  obj.setLayer(PhysicsLayers::Enemy);
  auto& rb = obj.addComponent<engine::Rigidbody2D>();
  rb.setBodyType(engine::BodyType::Kinematic);
  rb.setFreezeRotation(true);
  // The root needs this box before the "Trigger" child gets its controller, since
  // EnemyTriggerController::onCreated() copies the size and offset of the root's box.
  auto& box = obj.addComponent<engine::BoxCollider2D>(size, offset);
  box.setTrigger(true);
  GameObject& spriteObj = obj.createChild("Sprite");
  spriteObj.addComponent<engine::SpriteRenderer>(picture);
  auto& e = obj.addComponent<EnemyControllerBase>();
  e.isKinematic = true;
  e.adjustYPos = -0.5f;
  e.movementVelocity = 0;
  GameObject& trigger = obj.createChild("Trigger");
  trigger.setTag(Tags::Enemy);
  auto& tc = trigger.addComponent<engine::BoxCollider2D>(size, offset);
  tc.setTrigger(true);
  // Should onCreated() run before this assignment, it falls back on the trigger's parent, which is
  // the same obj.
  trigger.addComponent<EnemyTriggerController>().enemy = &obj;
  return e;
}

// Hurts, cannot be hurt.
void harmless(EnemyControllerBase& e) {
  // The trigger child is left alone, so contacts still reach the controller; what changes is what
  // can harm the enemy.
  e.isKillable = false;
  e.isKillableByStomp = false;
  e.isKillableByBullet = false;
  e.isKillableWhenPlayerProtectedByStar = false;
  e.collidesWithOtherEnemies = false;
}

void shoots(EnemyControllerBase& e, const char* bullet, int everyLoops, Vec2 from) {
  e.canShot = true;
  e.shotEveryLoopCount = everyLoops;
  e.spawnBulletAtPosition = from;
  // The lookup by name happens while the shooter is being built, so the bullet's template has to
  // be registered by then.
  e.BulletPrefab = engine::Templates::find(bullet);
  // Needs walkSprites to be filled already. A builder with shot frames of its own sets them before
  // the call, as buildSnowman() does.
  if (e.ShotSprites.empty()) e.ShotSprites = e.walkSprites;
}

// --- flyers ---
void buildBee(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "bee", {0.8f, 0.7f}, true);
  e.movementVelocity = 1.5f;
  e.animationSpeed = 0.06f;
  auto& b = obj.addComponent<EnemyBee>();
  b.delay = 1;
  b.moveDistance = 1;
}

void buildBird(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "bird", {0.8f, 0.7f}, true);
  e.movementVelocity = 2.5f;
  e.animationSpeed = 0.12f;
  obj.addComponent<EnemyBird>();
}

void buildVerticalBird(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "vbird", {0.8f, 0.7f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.12f;
  shoots(e, "enemyStonePrefab", 12, {0.2f, -0.3f});
  auto& b = obj.addComponent<EnemyBee>();
  b.delay = 1.2f;
  b.moveDistance = 2.5f;
}

void buildGhost(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "ghost", {0.8f, 0.8f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.3f;
  e.isKillableByStomp = false;  // the stomp goes through a sheet
  obj.addComponent<EnemyGhost>().startWhenDistance = 12;
}

void buildSpider(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "spider", {0.7f, 0.7f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.2f;
  // Two lives keep it climbing: the first one lost brings it down to one, and it lets go of the
  // thread. Started with one, it would never climb.
  e.lifes = 2;
  // Solid (on the enemies' layer): once it lets go it lands on the ground below.
  obj.getComponent<engine::BoxCollider2D>()->setTrigger(false);
  auto& s = obj.addComponent<EnemySpider>();
  // The thread goes up from the spider's back; it touches nothing.
  GameObject& web = obj.createChild("Web");
  // The spider's box reaches from y 0 to 0.7, so the web's origin sits 0.15 above its top, in the
  // middle of the cell.
  web.transform().setLocalPosition({0.5f, 0.85f, 0});
  web.addComponent<engine::SpriteRenderer>(sprite(kKinds, "spider_web")).setSortingOrder(-1);
  // The link goes both ways: mainSpider lets the web's onDestroy() reach the spider, and spiderWeb
  // lets the spider reach its web.
  web.addComponent<EnemySpiderWeb>().mainSpider = &obj;
  s.spiderWeb = &web;
}

// --- ground ---
void buildFrog(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "frog", {0.85f, 0.7f}, false);
  e.movementVelocity = 0;
  e.animationSpeed = 0.4f;
  auto& f = obj.addComponent<EnemyFrog>();
  f.xVel = 3;
  f.yVel = 7;
  f.jumpSprites = frames(kKinds, "frog_jump");
  GameObject& feet = obj.createChild("Feet");
  // This thin box spans x 0.2 to 0.8 and y -0.05 to 0.05, across the body's bottom edge. The body
  // spans x 0.075 to 0.925, so the feet stop 0.125 short of each side and a wall beside the frog
  // does not touch them.
  auto& fc = feet.addComponent<engine::BoxCollider2D>(Vec2{0.6f, 0.1f}, Vec2{0.5f, 0});
  fc.setTrigger(true);
  feet.addComponent<EnemyFrogTrigger>().mainEnemy = &obj;
}

void buildCactus(GameObject& obj) {
  // Two tiles tall, hidden in the ground below its cell until it rises (drawn behind the tiles).
  EnemyControllerBase& e = standard(obj, kKinds, "cactus", {0.7f, 1.8f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.5f;
  e.isKillableByStomp = false;
  // At -1 the origin would stand on the cell's bottom edge, so -3 puts it two units below that.
  // The 1.8 tall box then ends 0.2 under the edge, out of sight, and moveYDistance matches the two
  // units; change them together.
  e.adjustYPos = -3;
  engine::SpriteRenderer& r = spriteOf(obj);
  // buildEnemyParts() centres the picture at y 0.5, for one tile. This one is two tiles tall, so
  // its middle goes to 1 to keep its foot on the origin.
  r.transform().setLocalPosition({0.5f, 1, 0});
  r.setSortingOrder(-1);
  auto& c = obj.addComponent<EnemyCactus>();
  c.moveYDistance = 2;
  c.moveTime = 0.8f;
  c.moveDelay = 2;
}

void buildSnowman(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "snowman", {0.8f, 0.9f}, false);
  harmless(e);
  e.movementVelocity = 0;
  e.animationSpeed = 0.25f;
  // Set before shoots(), so that a sheet without shot frames still falls back on the walk frames.
  e.ShotSprites = frames(kKinds, "snowman_shot");
  shoots(e, "enemyCannonBallPrefab", 5, {-0.3f, 0.15f});
}

// --- water ---
void buildSeaFish(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "fish", {0.8f, 0.6f}, true);
  e.movementVelocity = 2;
  e.animationSpeed = 0.2f;
  obj.addComponent<EnemyFish>();
}

void buildFlyingFish(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "ffish", {0.8f, 0.6f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.1f;
  auto& f = obj.addComponent<EnemyFlyingFish>();
  f.moveSpeedUp = 0.09f;
  f.moveSpeedDown = 0.11f;
  f.delayGoDown = 0.2f;
}

void buildOctopus(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "octopus", {0.8f, 0.8f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0;  // its two pictures are its own
  auto& o = obj.addComponent<EnemyOctopus>();
  o.spr1 = sprite(kKinds, "octopus_sink");
  o.spr2 = sprite(kKinds, "octopus_swim");
  e.dieSprites = frames(kKinds, "octopus_die");
  // Replaces the walk frame that standard() may have put up, so the octopus starts with the
  // sinking picture.
  spriteOf(obj).setSprite(o.spr1);
  // Water: slow to sink, the bursts die out after a few units.
  auto* rb = obj.getComponent<engine::Rigidbody2D>();
  rb->setGravityScale(0.4f);
  rb->setDrag(2.5f);
}

void buildSeaBomb(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kKinds, "seabomb", {0.8f, 0.8f}, true);
  e.movementVelocity = 0;
  e.animationSpeed = 0.25f;
  // Spiked: it goes off when it touches the player, and a bullet sets it off; the explosion is its
  // death frames.
  e.isKillableByStomp = false;
  e.decreaseLifeWhenCollidedWithPlayer = true;
  e.flipAfterDieByBullet = false;
  e.waitSecondsToAnimateDie = 0;
  obj.addComponent<EnemySeaBomb>();
}

// --- hazards ---
void buildFireball(GameObject& obj) {
  EnemyControllerBase& e = standard(obj, kHazards, "fireball", {0.6f, 0.8f}, true);
  harmless(e);
  e.movementVelocity = 0;
  e.animationSpeed = 0.1f;
  obj.addComponent<EnemyFireball>();
}

void buildChain(GameObject& obj, int links, const char* link) {
  // Links every half unit from the pivot outwards along +x; the box covers them all.
  const float spacing = 0.5f;
  const float length = spacing * static_cast<float>(links);
  // With 4 links the length is 2 and the box's centre 0.25 + 1 = 1.25, so it covers x 0.25 to
  // 2.25: links at 0.5, 1, 1.5 and 2, each with a quarter unit to either side. The pivot at 0
  // stays outside the box.
  EnemyControllerBase& e = centred(obj, {length, 0.4f}, {spacing / 2 + length / 2, 0}, sprite(kHazards, "chain_pivot"));
  harmless(e);
  e.walkSprites = frames(kHazards, link);
  e.animationSpeed = 0;
  for (int i = 1; i <= links; ++i) {
    GameObject& l = obj.createChild("Link" + std::to_string(i));
    l.transform().setLocalPosition({spacing * static_cast<float>(i), 0, 0});
    const std::vector<Sprite> f = frames(kHazards, link);
    // The links take the frames in turn: with two frames, links 1 to 4 show 1, 0, 1, 0. The test
    // for an empty list comes first because the remainder by a size of zero is undefined.
    l.addComponent<engine::SpriteRenderer>(f.empty() ? Sprite{} : f[static_cast<size_t>(i) % f.size()])
        .setSortingOrder(1);
  }
  obj.addComponent<EnemyChain>();
}

void buildSaw(GameObject& obj) {
  EnemyControllerBase& e = centred(obj, {1.6f, 1.6f}, {0, 0}, sprite(kHazards, "saw"));
  harmless(e);
  // The box reaches 0.8 around the origin, more than the half tile that centred() allows, so the
  // centre goes a whole tile below the map object's corner.
  e.adjustYPos = -1;
  obj.addComponent<EnemySaw>().rotateAngle = 4;
}

void buildFallingBlock(GameObject& obj) {
  EnemyPartsOptions options;
  options.size = {1, 1};
  options.kinematic = true;
  // The block has single pictures and no frame lists, so it takes the bare parts rather than
  // standard().
  EnemyControllerBase& e = buildEnemyParts(obj, options);
  harmless(e);
  e.movementVelocity = 0;
  // Solid, so that it lands on the ground (its hurting trigger is the child's).
  auto* box = obj.getComponent<engine::BoxCollider2D>();
  box->setTrigger(false);
  // buildEnemyParts() gives this radius to dynamic bodies alone, so the kinematic block, now
  // solid, gets the same 0.02 by hand.
  box->setEdgeRadius(0.02f);
  spriteOf(obj).setSprite(sprite(kHazards, "fblock_landed"));
  auto& f = obj.addComponent<EnemyFallingBlock>();
  f.fallDownSprite = sprite(kHazards, "fblock_fall");
  // Relies on the name of the child that buildEnemyParts() made: the result of find() is not
  // checked, so a rename there has to be followed here.
  f.trigger = &obj.transform().find("Trigger")->gameObject();
}

// --- projectiles ---
void buildStone(GameObject& obj) {
  // A kinematic body with trigger boxes is what lets the velocity set by EnemyStone carry the
  // stone through the ground at a steady 15 units a second.
  EnemyControllerBase& e = centred(obj, {0.6f, 0.6f}, {0, 0}, sprite(kHazards, "stone"));
  harmless(e);
  obj.addComponent<EnemyStone>();
}

// Serves both the cannon ball and the bosses' shot, which differ in picture and sound but share
// size and behaviour.
void buildCannonBall(GameObject& obj, const Sprite& picture, const char* sound) {
  EnemyControllerBase& e = centred(obj, {0.6f, 0.6f}, {0, 0}, picture);
  harmless(e);
  obj.addComponent<EnemyCannonBall>().audioClip = clip(sound);
}

// --- bosses ---
struct BossSpec {
  // Counted from 1. It names the art ("boss3_walk"), picks the entry of kBossNames and decides
  // which boss gets a behaviour of its own.
  int number;
  float speed;
  int lifes;
  float frameTime;
  const char* shot;  // template of its shot, or null
  // Because the unit is a loop of the walk, changing frameTime or the number of walk frames
  // changes the firing rate too.
  int shotEvery;     // walk loops between shots
};
// The entries of kinds() keep references to these rows, so the table must last as long as they do.
// A new row also needs its name in kBossNames.
const BossSpec kBosses[] = {
    {1, 2.5f, 3, 0.2f, nullptr, 0},
    {2, 2.0f, 3, 0.25f, nullptr, 0},
    {3, 1.2f, 5, 0.3f, "enemyCannonBallPrefab", 6},
    {4, 2.0f, 4, 0.2f, "bossShotPrefab", 5},
    {5, 4.0f, 4, 0.12f, nullptr, 0},
    {6, 0.0f, 4, 0.15f, nullptr, 0},
    {7, 2.0f, 5, 0.2f, "enemyCannonBallPrefab", 6},
    {8, 1.5f, 6, 0.25f, "bossShotPrefab", 4},
};

void buildBoss(GameObject& obj, const BossSpec& spec) {
  const std::string art = "boss" + std::to_string(spec.number);
  // Boss 6 alone is built kinematic, with a trigger for its root box; the others are dynamic and
  // solid, so they rest on the ground.
  const bool swoops = spec.number == 6;
  EnemyControllerBase& e = standard(obj, kBossSheet, art + "_walk", {1.6f, 1.8f}, swoops, true);
  // standard() was given the walk prefix and so looked for "boss3_walk_die" in the case of boss 3;
  // the death frames go by "boss3_die".
  e.dieSprites = frames(kBossSheet, art + "_die");
  e.adjustYPos = -2;  // a boss stands on the bottom edge of a two-tile cell
  e.movementVelocity = spec.speed;
  e.animationSpeed = spec.frameTime;
  e.lifes = spec.lifes;
  e.animateWhenDecreaseLife = true;
  e.firstBulletKill = false;
  e.dontDestroyWhenDie = true;
  e.flipAfterDieByBullet = false;
  e.collidesWithOtherEnemies = false;
  // As with the cactus, the middle of a two-tile picture belongs at y 1.
  spriteOf(obj).transform().setLocalPosition({0.5f, 1, 0});
  // No shot frames are set for a boss, so shoots() gives it the walk frames, which standard() has
  // filled by now.
  if (spec.shot) shoots(e, spec.shot, spec.shotEvery, {-0.6f, 0.8f});

  // Its own low hum through the fight.
  auto& hum = obj.addComponent<engine::AudioSource>(clip("boss_loop"));
  hum.setLoop(true);
  hum.setVolume(0.6f);
  auto& b = obj.addComponent<EnemyBossBase>();
  b.isFinalBoss = spec.number == 8;

  if (spec.number == 2) {
    auto& j = obj.addComponent<EnemyBoss2>();
    j.xVel = 4;
    j.yVel = 9;
    j.jumpSprites = frames(kBossSheet, "boss2_jump");
    j.jumpClip = clip("boss_jump");
    j.fightClip = clip("boss_fight");
    j.groundClip = clip("boss_ground");
    GameObject& feet = obj.createChild("Feet");
    // The box spans x -0.1 to 1.1, while the body spans -0.3 to 1.3. The 0.2 left free on each
    // side keeps a wall beside the boss from touching its feet.
    auto& fc = feet.addComponent<engine::BoxCollider2D>(Vec2{1.2f, 0.1f}, Vec2{0.5f, 0});
    fc.setTrigger(true);
    feet.addComponent<EnemyBossTrigger>().mainEnemy = &obj;
  }
  if (swoops) {
    // Replaces the -2 set above, so this has to come later: boss 6 starts one unit higher than the
    // bosses that stand.
    e.adjustYPos = -1;
    obj.addComponent<EnemyBoss6>().clip = clip("boss_swoop");
  }
}

// Boss n is at index n - 1, so boss 3 is at 2. Kind::name keeps the bare pointer, which is fine
// for literals but would not be for a temporary string.
const char* const kBossNames[] = {"boss1Prefab", "boss2Prefab", "boss3Prefab", "boss4Prefab",
                                  "boss5Prefab", "boss6Prefab", "boss7Prefab", "boss8Prefab"};

struct Kind {
  const char* name;
  // A std::function rather than a plain pointer, because the boss entries capture their spec.
  std::function<void(GameObject&)> build;
};

// Filled at the first call and left unchanged after that, which find() counts on when it returns a
// pointer into the list.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = [] {
    std::vector<Kind> k = {
        {"beePrefab", buildBee},
        {"birdPrefab", buildBird},
        {"verticalBirdPrefab", buildVerticalBird},
        {"spiderPrefab", buildSpider},
        {"frogPrefab", buildFrog},
        {"cactusPrefab", buildCactus},
        {"cannonPrefab", buildSnowman},
        {"seaFishPrefab", buildSeaFish},
        {"flyingFishPrefab", buildFlyingFish},
        {"octopusPrefab", buildOctopus},
        {"seaBombPrefab", buildSeaBomb},
        {"fireballPrefab", buildFireball},
        {"chainPrefab", [](GameObject& o) { buildChain(o, 4, "chain_link"); }},
        {"chainLongPrefab", [](GameObject& o) { buildChain(o, 7, "chain_link_long"); }},
        {"sawPrefab", buildSaw},
        {"fallingBlockPrefab", buildFallingBlock},
    };
    for (const BossSpec& b : kBosses) {
      // b refers to the row in kBosses itself, so the captured reference stays good after the
      // loop; a copy made per turn would not.
      k.push_back({kBossNames[b.number - 1], [&b](GameObject& o) { buildBoss(o, b); }});
    }
    return k;
  }();
  return all;
}

// Whole names are compared, so "beePrefab" is found and "bee" is not. The pointer stays valid for
// the rest of the run, and null means an unknown name.
const std::function<void(GameObject&)>* find(std::string_view name) {
  for (const Kind& k : kinds()) {
    if (name == k.name) return &k.build;
  }
  return nullptr;
}

}  // namespace

bool isKindTemplate(std::string_view templateName) {
  return find(templateName) != nullptr;
}

bool buildKind(GameObject& obj, std::string_view templateName) {
  const auto* build = find(templateName);
  // Nothing has been added to obj at this point, so after a false the caller can build it in
  // another way, as enemyTemplates() does.
  if (!build) return false;
  (*build)(obj);
  return true;
}

const std::vector<KindTemplate>& extraKindTemplates() {
  // The lambdas capture nothing, so they fit KindTemplate's plain function pointer. Their pictures
  // and sounds are looked up at each build, not when this list is made.
  static const std::vector<KindTemplate> all = {
      {"ghostPrefab", buildGhost},
      {"enemyStonePrefab", buildStone},
      {"enemyCannonBallPrefab",
       [](GameObject& o) { buildCannonBall(o, sprite(kHazards, "cannon_ball"), "cannon_ball"); }},
      {"bossShotPrefab", [](GameObject& o) { buildCannonBall(o, sprite(kHazards, "fireball0"), "shot"); }},
  };
  return all;
}

}  // namespace game
