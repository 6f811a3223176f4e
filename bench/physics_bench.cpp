// One physics step (Box2D step plus contact dispatch) in a level-sized world: 400 static ground
// boxes, 150 static triggers (coins and turn-around markers), 40 dynamic walkers with a feet trigger
// each, 30 kinematic platforms and flyers in motion. Prints the median and 95th percentile step.
//
//   build/physics-rel/bench/physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

using namespace engine;

namespace {

// Receives the contact messages a physics step sends out, so dispatch has real handlers to call.
// It sits on coins, markers, walkers, their feet and movers, but not on ground tiles.
class Counter : public Component {
 public:
  // Colliders tagged "Physics" now overlapping: enter adds one, exit takes one away, stay leaves
  // it alone. In this level only ground tiles carry that tag.
  int contacts = 0;
  int events = 0;
  void onTriggerEnter(Collider2D& other) override {
    ++events;
    if (other.compareTag("Physics")) ++contacts;
  }
  void onTriggerStay(Collider2D&) override { ++events; }
  void onTriggerExit(Collider2D& other) override {
    ++events;
    if (other.compareTag("Physics")) --contacts;
  }
  void onCollisionEnter(const Collision2D&) override { ++events; }
};

// Raw pointers to bodies that the scene's objects own, so a Level is usable only while that scene
// lives. movers and moverVelocity run in parallel: entry i of one belongs to entry i of the other.
struct Level {
  std::vector<Rigidbody2D*> walkers;
  std::vector<Rigidbody2D*> movers;
  std::vector<Vec2> moverVelocity;
};

Level buildLevel(Scene& scene) {
  Level level;
  CreationBatch batch;
  PhysicsWorld& world = scene.system<PhysicsWorld>();
  world.setGravity({0, -30});
  // Ground: one row of tiles with a few raised steps and walls every 40 tiles.
  for (int i = 0; i < 400; ++i) {
    GameObject& g = scene.createObject("ground");
    g.setTag("Physics");
    // Tiles 39, 79 and so on up to 399 are walls, ten in all. A wall is 3 high and centred at y =
    // 1, so it spans -0.5 to 2.5 and shares its bottom edge with the flat tiles, which span -0.5
    // to 0.5.
    const bool wall = i % 40 == 39;
    g.transform().setPosition({static_cast<float>(i), wall ? 1.0f : 0.0f, 0});
    auto& c = g.addComponent<BoxCollider2D>(Vec2{1, wall ? 3.0f : 1.0f});
    c.setEdgeRadius(0.05f);
  }
  for (int i = 0; i < 150; ++i) {
    GameObject& t = scene.createObject(i % 3 == 0 ? "marker" : "coin");
    t.setTag(i % 3 == 0 ? "EnemyObstacle" : "Coin");
    t.transform().setPosition({2.5f + i * 2.6f, i % 3 == 0 ? 1.0f : 1.6f, 0});
    t.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}).setTrigger(true);
    t.addComponent<Counter>();
  }
  for (int i = 0; i < 40; ++i) {
    GameObject& w = scene.createObject("walker");
    w.transform().setPosition({3.0f + i * 9.7f, 1.2f, 0});
    auto& rb = w.addComponent<Rigidbody2D>();
    rb.setFreezeRotation(true);
    rb.setVelocity({i % 2 ? 4.0f : -4.0f, 0});
    w.addComponent<BoxCollider2D>(Vec2{0.9f, 0.9f}).setEdgeRadius(0.05f);
    GameObject& feet = w.createChild("feet");
    // The feet box is 0.1 high and centred on the body's lower edge, so it reaches 0.05 below the
    // 0.9 box and can overlap the tile being walked on.
    feet.transform().setLocalPosition({0, -0.45f, 0});
    feet.addComponent<BoxCollider2D>(Vec2{0.7f, 0.1f}).setTrigger(true);
    feet.addComponent<Counter>();
    w.addComponent<Counter>();
    level.walkers.push_back(&rb);
  }
  for (int i = 0; i < 30; ++i) {
    GameObject& k = scene.createObject(i % 2 ? "platform" : "flyer");
    k.transform().setPosition({6.0f + i * 13.1f, i % 2 ? 4.0f : 1.0f, 0});
    auto& rb = k.addComponent<Rigidbody2D>(BodyType::Kinematic);
    // Odd movers are platforms going vertically, even ones are flyers going sideways. The same
    // velocity is stored in the level because drive() reverses the stored value instead of asking
    // the body.
    const Vec2 v = i % 2 ? Vec2{0, 3} : Vec2{-3, 0};
    rb.setVelocity(v);
    k.addComponent<BoxCollider2D>(i % 2 ? Vec2{3, 0.5f} : Vec2{0.9f, 0.9f});
    k.addComponent<Counter>();
    level.movers.push_back(&rb);
    level.moverVelocity.push_back(v);
  }
  return level;
}

// What the game does between steps: walkers keep their walking speed and turn now and then; movers
// shuttle back and forth.
void drive(Level& level, int stepIndex) {
  // Step 0 counts as a turn, so walkers reverse before the first step. After that they turn every
  // 75 steps, which at 0.02 s and speed 4 is 6 units of free walking.
  const bool turn = stepIndex % 75 == 0;
  for (size_t i = 0; i < level.walkers.size(); ++i) {
    Rigidbody2D* rb = level.walkers[i];
    const Vec2 v = rb->velocity();
    // Only the sign of the current speed is kept, so a walker slowed by a contact is back at full
    // speed on the next step. A speed of exactly 0 counts as rightward.
    float vx = v.x >= 0 ? 4.0f : -4.0f;
    if (turn) vx = -vx;
    // A falling walker gains an extra 0.5 of downward speed each step on top of gravity; a rising
    // or resting one keeps its vertical speed.
    rb->setVelocity({vx, v.y < 0 ? v.y - 0.5f : v.y});
  }
  // Movers also reverse at step 0, so a platform starting at y = 4 first goes down: 100 steps of
  // 0.02 s at speed 3 take it to -2, and the next 100 bring it back.
  if (stepIndex % 100 == 0) {
    for (size_t i = 0; i < level.movers.size(); ++i) {
      level.moverVelocity[i] = -level.moverVelocity[i];
      level.movers[i]->setVelocity(level.moverVelocity[i]);
    }
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  Engine engine;
  Scene& scene = SceneManager::activeScene();
  Level level = buildLevel(scene);
  PhysicsWorld& world = scene.system<PhysicsWorld>();
  int stepIndex = 0;
  // One simulated second of warm-up lets walkers drop onto the ground and first contacts form
  // before timing. stepIndex carries on into the timed loop, so the turning rhythm is unbroken.
  for (; stepIndex < 50; ++stepIndex) {
    drive(level, stepIndex);
    world.physicsStep(0.02f);
  }
  std::vector<double> samples;
  samples.reserve(100000);
  for (auto _ : state) {
    drive(level, stepIndex++);
    // The clock surrounds the physics step alone; drive() and the bookkeeping for samples stay
    // outside it.
    const auto t0 = std::chrono::steady_clock::now();
    world.physicsStep(0.02f);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    samples.push_back(s);
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    // Both picks index the sorted samples, so the sort must come first: 200 samples give index 100
    // for the median and 190 for the 95th percentile. Seconds become milliseconds here, while the
    // benchmark's own time column is in microseconds.
    state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
    state.counters["p95_ms"] = samples[samples.size() * 95 / 100] * 1e3;
  }
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["touching"] = static_cast<double>(world.touchingPairCount());
}
// Manual time makes the library use the value given to SetIterationTime instead of the whole loop
// body.
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
