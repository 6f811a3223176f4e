// The level objects at work: one physics step (and the frame around it) of a level holding 200
// bonus blocks, 100 bricks, 40 crumbling blocks, 20 trampolines and 80 moving platforms of every
// kind, all started, with a hero standing on a shuttle. The goal: under a millisecond (median).
//
//   build/rel/bench/objects_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/templates/game_templates.h"

namespace {

void place(const char* name, int n, float x0, float dx, float y) {
  const engine::Template* t = engine::Templates::find(name);
  for (int i = 0; i < n; ++i) engine::instantiate(*t, {x0 + dx * static_cast<float>(i), y, 0});
}

void buildLevel(engine::Scene& s) {
  engine::CreationBatch batch;
  engine::GameObject& cam = s.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<engine::Camera>().setOrthographicSize(7);
  engine::GameObject& ground = s.createObject("Ground");
  ground.setTag(game::Tags::Physics);
  ground.addComponent<engine::BoxCollider2D>(engine::Vec2{2000, 2}, engine::Vec2{1000, -6});
  place("bonusBlockPrefab", 200, 0, 2, -1);
  place("destroyBlockPrefab", 100, 1, 4, -1);
  place("standBlockPrefab", 40, 3, 10, -3);
  place("trampolinePrefab", 20, 5, 20, -3);
  place("horizontalPlatofrmPrefab", 30, 2, 13, 2);
  place("verticalPlatofrmPrefab", 20, 7, 19, -2);
  place("zigZagPlatofrmPrefab", 20, 9, 19, -4);
  place("gravityPlatofrmPrefab", 10, 11, 37, 4);
  place("quadPlatofrmPrefab", 5, 50, 80, 0);
  place("verticalMultiplePlatofrmPrefab", 5, 90, 80, 0);
  // A hero body standing on the first shuttle.
  engine::GameObject& hero = s.createObject("Hero");
  hero.setTag(game::Tags::Player);
  hero.transform().setPosition({3, 2.95f, 0});
  auto& rb = hero.addComponent<engine::Rigidbody2D>();
  rb.setFreezeRotation(true);
  hero.addComponent<engine::BoxCollider2D>(engine::Vec2{0.8f, 0.9f}, engine::Vec2{0.5f, -0.5f});
  engine::GameObject& feet = hero.createChild("Feet");
  feet.setTag(game::Tags::PlayerFeet);
  feet.addComponent<engine::BoxCollider2D>(engine::Vec2{0.6f, 0.2f}, engine::Vec2{0.5f, -0.95f}).setTrigger(true);
  game::GameManager::Instance().player = &hero;
}

void BM_ObjectsPhysicsStep(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  engine::Engine engine;
  game::registerGameTemplates();
  game::GameManager::Instance().cameraWidth = 10000;  // every platform starts at once
  engine::SceneManager::registerScene("Objects", buildLevel);
  engine::SceneManager::loadSceneNow("Objects");
  engine.runFrames(10, 0.02f);
  for (auto _ : state) engine.frame(0.02f);  // exactly one physics step per frame
  state.counters["objects"] = static_cast<double>(engine::allObjects().size());
}
BENCHMARK(BM_ObjectsPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
