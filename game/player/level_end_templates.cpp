#include "game/player/level_end_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/player/finish_score_label.h"

namespace game {
namespace {

constexpr const char* kAtlas = "Sprites/enemies.atlas";
// The pole's object stands at y 0.8: these are relative to it.
constexpr float kPoleBottom = -8.0f;  // below the view's bottom edge (-7)
constexpr float kPoleTop = 3.7f;      // world 4.5
constexpr float kTriggerTop = 7.0f;   // above the view's top edge

engine::Sprite sprite(std::string_view name) {
  auto atlas = engine::SpriteAtlas::load(kAtlas);
  return atlas && atlas->has(name) ? atlas->get(name) : engine::Sprite{};
}

engine::SpriteRenderer& spriteChild(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                                    std::string_view picture, int order) {
  engine::GameObject& child = parent.createChild(name);
  child.transform().setLocalPosition({at.x, at.y, 0});
  auto& r = child.addComponent<engine::SpriteRenderer>(sprite(picture));
  r.setSortingOrder(order);
  return r;
}

}  // namespace

void buildFinishPole(engine::GameObject& obj) {
  obj.setTag(Tags::FinishFlag);
  auto& box = obj.addComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, kTriggerTop - kPoleBottom},
                                                      engine::Vec2{0, (kTriggerTop + kPoleBottom) / 2});
  box.setTrigger(true);
  // Behind the tiles (order -1): the ground covers the part of the pole below it.
  int i = 0;
  for (float y = kPoleBottom; y < kPoleTop; y += 1, ++i)
    spriteChild(obj, "Pole" + std::to_string(i), {0, y}, "flag_pole", -1);
  spriteChild(obj, "PoleTop", {0, kPoleTop}, "flag_pole_top", -1);

  engine::GameObject& flag = obj.createChild(ObjectNames::WavingFlag);
  flag.transform().setLocalPosition({0.06f, kPoleTop - 0.2f, 0});
  auto& fr = flag.addComponent<engine::SpriteRenderer>(sprite("flag0"));
  fr.setSortingOrder(-1);

  engine::GameObject& text = obj.createChild(ObjectNames::FinishScoreText);
  text.transform().setLocalPosition({0, 2, 0});
  auto& label = text.addComponent<FinishScoreLabel>();
  for (int d = 0; d < 10; ++d) label.digits.push_back(sprite("digit" + std::to_string(d)));
}

void buildCheckpointPost(engine::GameObject& obj) {
  obj.setTag(Tags::Checkpoint);
  // Like the finish pole's, the trigger is a column from the post's foot to above the view's top
  // edge, so a hero who jumps over the post still passes it. The view is 14 tiles high and a map
  // object stands at most 14 tiles below its top, so 16 tiles up from the foot is always enough.
  constexpr float kFoot = -2.0f;
  constexpr float kTop = kFoot + 16.0f;
  auto& box =
      obj.addComponent<engine::BoxCollider2D>(engine::Vec2{0.6f, kTop - kFoot}, engine::Vec2{0.5f, (kTop + kFoot) / 2});
  box.setTrigger(true);
  spriteChild(obj, "Post", {0.5f, kFoot}, "checkpoint", 0);
}

void buildPipeMouth(engine::GameObject& obj, const char* tag) {
  obj.setTag(tag);
  auto& box = obj.addComponent<engine::BoxCollider2D>(engine::Vec2{1.5f, 1}, engine::Vec2{0, -0.5f});
  box.setTrigger(true);
}

const std::vector<TemplateEntry>& levelEndTemplates() {
  static const std::vector<TemplateEntry> all = {
      {"checkpointPrefab", buildCheckpointPost},
      {"bonusEnterPrefab", [](engine::GameObject& o) { buildPipeMouth(o, Tags::BonusEnter); }},
      {"bonusExitPrefab", [](engine::GameObject& o) { buildPipeMouth(o, Tags::BonusExit); }},
      {"levelFinishPrefab", buildFinishPole},
  };
  return all;
}

}  // namespace game
