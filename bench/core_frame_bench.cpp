// One frame of the engine core under a level-sized load: 5,000 objects with one updating component
// each, 10,000 pending delayed calls, 2,000 running tweens and 1,000 waiting routines.
//
//   build/release/bench/core_frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class Walker : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  float phase = 0;
  int calls = 0;
  void update() override { phase += Time::deltaTime(); }
  void WalkAnimation() { ++calls; }
  Routine idle() {
    for (;;) co_await waitSeconds(1e6);
  }
};
BL_OPERATIONS(Walker, Component, BL_OP(Walker, WalkAnimation))

void BM_CoreFrame(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  Engine engine;
  Scene& scene = SceneManager::activeScene();
  std::vector<Walker*> walkers;
  for (int i = 0; i < 5000; ++i) {
    GameObject& o = scene.createObject("o");
    walkers.push_back(&o.addComponent<Walker>());
  }
  // Due far in the future: they stay pending for the whole run. A few come due every frame, as in a
  // level where enemies step their walk cycle.
  for (int i = 0; i < 10000; ++i) walkers[i % 5000]->invoke("WalkAnimation", 1e6f + i);
  for (int i = 0; i < 100; ++i) walkers[i]->invokeRepeating("WalkAnimation", 0.1f, 0.1f);
  TweenOptions o;
  o.time = 1e6f;
  o.loop = LoopType::pingPong;
  for (int i = 0; i < 2000; ++i) Tween::moveToX(walkers[i]->gameObject(), 100.0f, o);
  for (int i = 0; i < 1000; ++i) walkers[i]->startRoutine(walkers[i]->idle());
  engine.frame();  // starts
  for (auto _ : state) engine.frame(1.0f / 60.0f);
  state.counters["pending_calls"] = static_cast<double>(engine.scheduler().pendingCount());
  state.counters["tweens"] = static_cast<double>(engine::TweenSystem::of(engine).count());
  state.counters["routines"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
