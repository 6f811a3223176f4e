#include "game/objects/object_templates.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/resources.h"
#include "game/core/tags.h"
#include "game/core/template_parts.h"
#include "game/objects/block_bonus.h"
#include "game/objects/block_bonus_hidden.h"
#include "game/objects/block_near_detector.h"
#include "game/objects/bonus_items.h"
#include "game/objects/destroy_block.h"
#include "game/objects/moving_platform_big.h"
#include "game/objects/moving_platform_horizontal.h"
#include "game/objects/moving_platform_vertical.h"
#include "game/objects/moving_platform_vertical_multi.h"
#include "game/objects/moving_platform_zigzag.h"
#include "game/objects/mushroom_bonus.h"
#include "game/objects/objects_report.h"
#include "game/objects/platform_gravity.h"
#include "game/objects/platform_top.h"
#include "game/objects/stand_destroy_block.h"
#include "game/objects/trampoline.h"

namespace game::objects {
namespace {

using engine::GameObject;
using engine::Vec2;
using parts::Body;

constexpr const char* kBlocks = "Sprites/blocks.atlas";
constexpr const char* kItems = "Sprites/items.atlas";

// Render orders: tile layers draw at 0, what a block releases at 1 (it comes out from behind the
// block), blocks and platforms at 2, flying fragments at 6.
constexpr int kReleasedOrder = 1;
constexpr int kBlockOrder = 2;
constexpr int kFragmentOrder = 6;

// A picture of the game's art; an empty one when the asset folder has no such sheet (tests that
// build maps against their own fixture folder).
engine::Sprite art(const char* atlas, const std::string& name) {
  if (!engine::Resources::exists(atlas)) return {};
  return engine::loadSprite(atlas, name);
}

std::vector<engine::Sprite> artList(const char* atlas, const char* prefix, int n) {
  std::vector<engine::Sprite> out;
  for (int i = 0; i < n; ++i) out.push_back(art(atlas, prefix + std::to_string(i)));
  return out;
}

engine::SpriteRenderer& sprite(GameObject& obj, engine::Sprite s, int order) {
  auto& r = obj.addComponent<engine::SpriteRenderer>(std::move(s));
  r.setSortingOrder(order);
  return r;
}

const engine::Template* find(const char* name) {
  return engine::Templates::find(name);
}

template <class B>
void setBonuses(B& b) {
  b.coin = find(kCoinBonus);
  b.diamond = find(kDiamondBonus);
  b.star = find(kStarBonus);
  b.mushroom = find(kMushroomBonus);
  b.flower = find(kFlowerBonus);
  b.baloon = find(kBaloonBonus);
}

// --- blocks ---
// The visible part sits at the block's origin (pictures hang from their top-left corner), with the
// "BlockTrigger" on top of it, raised only while the block is bumped; the head trigger is under the
// block. The head trigger reaches 0.45 below the block, so a rising head meets it a step before the
// head hits the block and its velocity is still the jump's. It stops a hair short of the block: a
// trigger touching its own block would be a pair reported every step for nothing.
GameObject& visiblePart(GameObject& obj, const char* name, engine::Sprite look) {
  GameObject& visible = obj.createChild(name);
  sprite(visible, std::move(look), kBlockOrder);
  GameObject& top = visible.createChild(Tags::BlockTrigger);
  top.setTag(Tags::BlockTrigger);
  parts::box(top, {0.9f, 0.2f}, {0.5f, 0.1f}, true);
  top.setActive(false);
  return visible;
}

GameObject& headTrigger(GameObject& obj) {
  GameObject& head = obj.createChild("HeadTrigger");
  parts::box(head, {0.8f, 0.44f}, {0.5f, -1.23f}, true);  // -1.45 .. -1.01
  return head;
}

void shimmer(GameObject& visible) {
  auto& anim = visible.addComponent<engine::Animator>();
  engine::AnimationClip idle;
  idle.name = "idle";
  const auto frames = artList(kBlocks, "bonus_block", 3);
  idle.frames = {frames[0], frames[0], frames[1], frames[2], frames[1]};
  idle.frameRate = 6;
  anim.addState(std::move(idle));
}

}  // namespace

void buildBonusBlock(GameObject& obj) {
  registerObjectsReport();
  obj.setTag(Tags::Physics);
  parts::tileBox(obj, false);
  GameObject& visible = visiblePart(obj, "Child", art(kBlocks, "bonus_block0"));
  shimmer(visible);
  auto& b = obj.addComponent<Block_Bonus>();
  b.child = &visible;
  b.emptySprite = art(kBlocks, "bonus_block_used");
  setBonuses(b);
  headTrigger(obj).addComponent<BonusBlockTrigger>().parent = &b;
}

void buildHiddenBlock(GameObject& obj) {
  registerObjectsReport();
  obj.setTag(Tags::Bonus_Block_Hidden);
  // No solid box until revealed: the player walks and jumps through a hidden block.
  GameObject& edges = obj.createChild(ObjectNames::Edges);
  edges.setTag(Tags::Physics);
  parts::tileBox(edges, false);
  edges.setActive(false);
  // Side detectors beside the block, each with the turn-around marker above its own side.
  GameObject& detectors = obj.createChild(ObjectNames::NearDetectors);
  BlockNearDetector* sides[2] = {};
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -0.25f : 1.25f;
    GameObject& d = detectors.createChild(i == 0 ? "Left" : "Right");
    parts::box(d, {0.4f, 0.8f}, {side, -0.5f}, true);
    GameObject& marker = d.createChild("EnemyObstacle");
    marker.setTag(Tags::EnemyObstacle);
    marker.transform().setLocalPosition({i == 0 ? -0.5f : 1.5f, 0.5f, 0});
    parts::box(marker, {0.5f, 0.5f}, {0, 0}, true);
    marker.setActive(false);
    auto& det = d.addComponent<BlockNearDetector>();
    det.enemyObstacle = &marker;
    sides[i] = &det;
  }
  sides[0]->otherTrigger = sides[1];
  sides[1]->otherTrigger = sides[0];
  detectors.setActive(false);
  GameObject& visible = visiblePart(obj, ObjectNames::Bonus_Block_Object, art(kBlocks, "bonus_block0"));
  visible.getComponent<engine::SpriteRenderer>()->setEnabled(false);
  shimmer(visible);
  auto& b = obj.addComponent<Block_Bonus_Hidden>();
  b.child = &visible;
  b.edges = &edges;
  b.nearDetectors = &detectors;
  b.emptySprite = art(kBlocks, "bonus_block_used");
  setBonuses(b);
  headTrigger(obj).addComponent<BonusBlockHiddenTrigger>().parent = &b;
}

void buildDestroyBlock(GameObject& obj) {
  registerObjectsReport();
  obj.setTag(Tags::Physics);
  parts::tileBox(obj, false);
  auto& d = obj.addComponent<DestroyBlock>();
  d.normalSprites = artList(kBlocks, "brick", 4);
  d.bonusSprites = artList(kBlocks, "brick_used", 4);
  d.destroyedSprites = artList(kBlocks, "brick_piece", 4);
  d.destroyTile = find(kBrickFragment);
  d.child = &visiblePart(obj, "Child", d.normalSprites[0]);
  setBonuses(d);
  headTrigger(obj).addComponent<DestroyBlockTrigger>().parent = &d;
}

void buildStandBlock(GameObject& obj) {
  registerObjectsReport();
  obj.setTag(Tags::Physics);
  parts::tileBox(obj, false);
  auto& s = obj.addComponent<Stand_Destroy_Block>();
  s.sprites = artList(kBlocks, "crumble", 4);
  GameObject& look = obj.createChild("Sprite");
  sprite(look, s.sprites[0], kBlockOrder);
  s.spriteObject = &look;
  // Just above the block (not touching it), where standing feet reach.
  GameObject& top = obj.createChild("Top");
  parts::box(top, {0.9f, 0.19f}, {0.5f, 0.105f}, true);
  top.addComponent<Stand_Destroy_Block_Top>().parent = &s;
}

// One wide and two tall, hanging from its top-left corner: the plate is the top edge at rest and
// goes down 0.3 per compression frame. The feet trigger covers the plate's whole travel.
void buildTrampoline(GameObject& obj) {
  registerObjectsReport();
  obj.setTag(Tags::Physics);
  parts::box(obj, {1, 2}, {0.5f, -1}, false);
  auto& t = obj.addComponent<Trampoline>();
  t.sprites = artList(kBlocks, "trampoline", 4);
  GameObject& look = obj.createChild("Sprite");
  sprite(look, t.sprites[0], kBlockOrder);
  GameObject& top = obj.createChild("Top");
  parts::box(top, {0.9f, 1.25f}, {0.5f, -0.475f}, true);
  top.addComponent<PlatformTop>().parent = &t;
}

// --- platforms ---
namespace {

// A platform `width` wide and half a tile thick. With `centred` the object's origin is the middle
// of its top edge (the wheel's seats), else its top-left corner. Zero friction: a platform carries a
// standing player itself, so friction must not drag the player along as well.
GameObject& platform(GameObject& obj, Body kind, float width, const char* look, bool centred = false) {
  registerObjectsReport();
  obj.setTag(Tags::Physics);
  parts::body(obj, kind);
  const float left = centred ? -width / 2 : 0;
  parts::box(obj, {width, 0.5f}, {left + width / 2, -0.25f}, false);
  obj.getComponent<engine::BoxCollider2D>()->setFriction(0);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({left, 0, 0});
  sprite(pic, art(kBlocks, look), kBlockOrder);
  GameObject& top = obj.createChild("Top");
  parts::box(top, {width - 0.2f, 0.2f}, {left + width / 2, 0.05f}, true);
  top.addComponent<PlatformTop>();
  return obj;
}

}  // namespace

void buildHorizontalPlatform(GameObject& obj) {
  platform(obj, Body::Kinematic, 3, "platform_horizontal");
  obj.addComponent<MovingPlatformHorizontal>();
}

void buildVerticalPlatform(GameObject& obj) {
  platform(obj, Body::Kinematic, 3, "platform_vertical");
  obj.addComponent<MovingPlatformVertical>();
}

void buildGravityPlatform(GameObject& obj) {
  platform(obj, Body::Static, 2, "platform_gravity");
  obj.addComponent<Platform_Gravity>();
}

// The motor platform has no motion of its own here: it stands where the map puts it.
void buildJointPlatform(GameObject& obj) {
  platform(obj, Body::Kinematic, 3, "platform_motor");
  obj.addComponent<MovingPlatformBase>();
}

void buildZigZagPlatform(GameObject& obj) {
  platform(obj, Body::Kinematic, 3, "platform_zigzag");
  obj.addComponent<MovingPlatformZigZag>();
}

void buildQuadPlatform(GameObject& obj) {
  // The wheel's centre with four seats on its rim, seat i on leg 2i of the octagon.
  auto& quad = obj.addComponent<PlatformQuad>();
  const float r = 6.25f;
  const Vec2 seats[] = {{-r, 0}, {0, r}, {r, 0}, {0, -r}};
  for (int i = 0; i < 4; ++i) {
    GameObject& spoke = obj.createChild("Spoke" + std::to_string(i));
    auto& line = spoke.addComponent<engine::LineRenderer>();
    line.startWidth = line.endWidth = 0.15f;
    line.startColor = line.endColor = engine::Color{0.36f, 0.38f, 0.42f, 1};
    GameObject& seat = obj.createChild("Seat" + std::to_string(i));
    seat.transform().setLocalPosition({seats[i].x, seats[i].y, 0});
    platform(seat, Body::Kinematic, 3, "platform_wheel", true);
    auto& big = seat.addComponent<Moving_Platform_Big>();
    big.index = i;
    big.parent = &obj;
    auto& spokeLine = spoke.addComponent<PlatformQuadLine>();
    spokeLine.platform = &seat;
    spokeLine.parent = &obj;
    quad.smalls.emplace_back(&seat);
  }
  sprite(obj.createChild("Hub"), art(kBlocks, "wheel_hub"), kBlockOrder + 1);
}

void buildVerticalMultiple(GameObject& obj) {
  auto& main = obj.addComponent<MovingPlatformVerticalMultiMain>();
  // Four members 7.8 apart cover the 28 units from the bottom of the level to the top.
  for (int i = 0; i < 4; ++i) {
    GameObject& member = obj.createChild("Member" + std::to_string(i));
    platform(member, Body::Kinematic, 3, "platform_column");
    auto& sub = member.addComponent<MovingPlatformVerticalMultiSub>();
    sub.index = i;
    sub.mainPar = &obj;
    member.transform().setLocalPosition({0, -sub.spacing * static_cast<float>(i), 0});
    main.smalls.emplace_back(&member);
    if (i == 0) main.last = &member;
  }
}

// --- what blocks release ---
namespace {

void buildCoinBonus(GameObject& obj) {
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -0.5f, 0});
  sprite(pic, art(kItems, "coin0"), kReleasedOrder);
  auto& anim = pic.addComponent<engine::Animator>();
  engine::AnimationClip spin;
  spin.name = "spin";
  spin.frames = artList(kItems, "coin", 4);
  spin.frameRate = 16;
  anim.addState(std::move(spin));
  obj.addComponent<Coin_Bonus_Block>();
}

void buildDiamondBonus(GameObject& obj) {
  obj.setTag(Tags::Diamond);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -1.7f, 0});
  sprite(pic, art(kItems, "diamond"), kReleasedOrder);
  parts::box(obj, {0.7f, 0.8f}, {0.5f, -1.7f}, true);
  obj.addComponent<Diamond_Bonus_Block>();
}

void buildStarBonus(GameObject& obj) {
  obj.setTag(Tags::Shield);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -0.5f, 0});
  sprite(pic, art(kItems, "star"), kReleasedOrder);
  parts::box(obj, {0.8f, 0.8f}, {0.5f, -0.5f}, true);
  // It comes up out of the block and then hovers over it, gently bobbing.
  auto& anim = pic.addComponent<engine::Animator>();
  engine::AnimationClip rise;
  rise.name = "rise";
  rise.loop = false;
  rise.duration = 0.6f;
  rise.endOperation = "";
  rise.track = [](GameObject& o, float s) {
    const float t = s < 0.6f ? s / 0.6f : 1;
    o.transform().setLocalPosition({0.5f, -0.5f + 1.2f * t, 0});
  };
  anim.addState(std::move(rise));
  engine::AnimationClip hover;
  hover.name = "hover";
  hover.duration = 1.2f;
  hover.track = [](GameObject& o, float s) {
    const float t = s < 0.6f ? s / 0.6f : (1.2f - s) / 0.6f;
    o.transform().setLocalPosition({0.5f, 0.7f + 0.15f * t, 0});
  };
  anim.addState(std::move(hover));
  anim.addTransition("rise", "hover", "always", false, true);
  // The trigger follows the picture: it is on the picture's object.
  obj.getComponent<engine::BoxCollider2D>()->setOffset({0.5f, 0.7f});
}

void buildMushroomBonus(GameObject& obj) {
  // Rises out of the block on a kinematic body with its colliders off; walks once activated.
  parts::body(obj, Body::Kinematic);
  parts::box(obj, {0.8f, 0.8f}, {0.5f, -0.6f}, false);
  auto* box = obj.getComponent<engine::BoxCollider2D>();
  box->setFriction(0);  // it walks at a speed set once
  box->setEnabled(false);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -1, 0});
  sprite(pic, art(kItems, "mushroom"), kReleasedOrder);
  GameObject& side = obj.createChild("Side");
  side.setTag(Tags::Mushroom);  // the player takes the mushroom through its side trigger
  parts::box(side, {0.8f, 0.64f}, {0.5f, -0.6f}, true);
  side.getComponent<engine::BoxCollider2D>()->setEnabled(false);
  auto& m = obj.addComponent<MushroomBonus>();
  m.child = &side;
  side.addComponent<Mushroom_Trigger>().parent = &m;
}

void buildFlowerBonus(GameObject& obj) {
  obj.setTag(Tags::Mushroom);  // a flower grows the player as a mushroom does
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -2, 0});
  sprite(pic, art(kItems, "flower"), kReleasedOrder);
  parts::box(obj, {0.8f, 0.9f}, {0.5f, -1.5f}, true);
  obj.addComponent<Flower_Bonus_Block>();
}

void buildBaloonBonus(GameObject& obj) {
  obj.setTag(Tags::BonusBaloon);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -1.5f, 0});
  sprite(pic, art(kItems, "baloon"), kBlockOrder + 1);
  parts::box(obj, {0.9f, 1.5f}, {0.5f, -0.75f}, true);
  obj.getComponent<engine::BoxCollider2D>()->setEnabled(false);  // until it has come down
  obj.addComponent<Baloon_Bonus_Block>();
}

// Falls through everything: a body and no collider.
void buildBrickFragment(GameObject& obj) {
  auto& body = obj.addComponent<engine::Rigidbody2D>();
  body.setBodyType(engine::BodyType::Dynamic);
  GameObject& pic = obj.createChild("Sprite");
  sprite(pic, art(kBlocks, "brick_piece0"), kFragmentOrder);
  obj.addComponent<DestroyBlockTile>();
}

void buildSwimBubble(GameObject& obj) {
  sprite(obj.createChild("Sprite"), art(kItems, "bubble"), kBlockOrder + 1);
  obj.addComponent<SwimBubble>();
}

// --- the map's coins and zones ---
// Map objects stand on their top-left corner: a one-tile object's centre is half a tile right and down.
constexpr Vec2 kTileCentre{0.5f, -0.5f};

constexpr const char* kItemsAtlas = "Sprites/items.atlas";
constexpr int kCoinOrder = 1;  // above the tile layers (0), like what blocks release
constexpr float kCoinSpinFrameRate = 16;
constexpr int kCoinSpinFrames = 4;

// Coins side by side turn one frame apart, so a row of them ripples instead of every coin showing
// the same face (edge-on, all at once) in the same frame. The phase comes from the coin's column, so
// a level looks the same every time it is played.
class CoinSpinPhase : public engine::Component {
 public:
  void onCreated() override {
    auto* anim = getComponent<engine::Animator>();
    if (!anim) return;
    const int column = static_cast<int>(std::floor(transform().position().x));
    const int step = ((column % kCoinSpinFrames) + kCoinSpinFrames) % kCoinSpinFrames;
    if (step > 0) anim->advance(static_cast<float>(step) / kCoinSpinFrameRate);
  }
};

// An invisible zone sized by the builder or one tile by default.
std::function<void(GameObject&)> zone(const char* tag) {
  return [tag](GameObject& obj) {
    obj.setTag(tag);
    parts::tileBox(obj, true);
  };
}

// A map coin: the items sheet's coin, spinning through its four frames (the same art and pace as
// the coin a bonus block pops out). Without the sheet (maps built against a fixture folder) the
// coin keeps its trigger and draws nothing.
void buildCoin(GameObject& obj) {
  obj.setTag(Tags::Coin);
  parts::box(obj, {0.7f, 0.8f}, kTileCentre, true);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -0.5f, 0});
  auto& renderer = pic.addComponent<engine::SpriteRenderer>();
  renderer.setSortingOrder(kCoinOrder);
  if (!engine::Resources::exists(kItemsAtlas)) return;
  auto atlas = engine::SpriteAtlas::load(kItemsAtlas);
  if (!atlas) return;
  engine::AnimationClip spin;
  spin.name = "spin";
  spin.frames = atlas->frames("coin");
  spin.frameRate = kCoinSpinFrameRate;
  if (spin.frames.empty()) return;
  renderer.setSprite(spin.frames.front());
  pic.addComponent<engine::Animator>().addState(std::move(spin));
  pic.addComponent<CoinSpinPhase>();
}

}  // namespace

const std::vector<TemplateEntry>& levelObjectTemplates() {
  static const std::vector<TemplateEntry> all = {
      {"verticalPlatofrmPrefab", buildVerticalPlatform},
      {"horizontalPlatofrmPrefab", buildHorizontalPlatform},
      {"gravityPlatofrmPrefab", buildGravityPlatform},
      {"jointPlatofrmPrefab", buildJointPlatform},
      {"zigZagPlatofrmPrefab", buildZigZagPlatform},
      {"quadPlatofrmPrefab", buildQuadPlatform},
      {"verticalMultiplePlatofrmPrefab", buildVerticalMultiple},
      {"coinPrefab", buildCoin},
      {"enemyObstaclePrefab", zone(Tags::EnemyObstacle)},
      {"bonusBlockPrefab", buildBonusBlock},
      {"destroyBlockPrefab", buildDestroyBlock},
      {"standBlockPrefab", buildStandBlock},
      {"hiddenBlockPrefab", buildHiddenBlock},
      {"trampolinePrefab", buildTrampoline},
      {"trapPrefab", zone(Tags::Trap)},
      {"bonusCloudsExitPrefab", zone(Tags::BonusCloudsExit)},
  };
  return all;
}

const std::vector<Entry>& releasedTemplates() {
  static const std::vector<Entry> all = {{kCoinBonus, buildCoinBonus},         {kDiamondBonus, buildDiamondBonus},
                                         {kStarBonus, buildStarBonus},         {kMushroomBonus, buildMushroomBonus},
                                         {kFlowerBonus, buildFlowerBonus},     {kBaloonBonus, buildBaloonBonus},
                                         {kBrickFragment, buildBrickFragment}, {kSwimBubble, buildSwimBubble}};
  return all;
}

}  // namespace game::objects
