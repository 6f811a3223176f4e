// Reading and building a level: a 220 x 14 tile map with about 400 objects
// (tests/fixtures/maps/bench_level.tmx). The goal for the full build is under 5 ms (median).
//
//   build/release/bench/level_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"

namespace {

constexpr const char* kMap = "maps/bench_level.tmx";

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::setLevel(engine::LogLevel::Warning);
  engine::Resources::setRoot(BRICKLAND_FIXTURE_DIR);
}

// Text to model only.
void BM_ParseMap(benchmark::State& state) {
  setUp();
  const std::string text = *engine::Resources::readText(kMap);
  engine::tmx::ResourceSource files;
  size_t objects = 0;
  for (auto _ : state) {
    std::string error;
    auto map = engine::tmx::parseMap(text, kMap, "maps", &files, &error);
    if (!map) state.SkipWithError(error.c_str());
    objects = map ? map->objectCount() : 0;
    benchmark::DoNotOptimize(map);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ParseMap)->Unit(benchmark::kMillisecond);

// Loading the level scene: read the file, parse, draw the tile layers, build every object from its
// template. The previous level's teardown is not timed.
void BM_BuildLevel(benchmark::State& state) {
  setUp();
  engine::Engine engine;
  game::registerGameTemplates();
  game::GameManager::Instance().CurrentLevel = 1;
  game::MapLoader* loader = nullptr;
  engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
  engine::SceneManager::registerScene("Level", [&](engine::Scene& s) {
    game::BareLevelOptions options;
    options.maps = {kMap};
    options.mapsPath = "maps";
    loader = &game::buildBareLevelScene(s, options);
  });
  size_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneManager::loadSceneNow("Empty");
    state.ResumeTiming();
    engine::SceneManager::loadSceneNow("Level");
    made = loader->createdObjects.size();
    if (loader->buildFailed) state.SkipWithError("the level did not build");
  }
  state.counters["objects"] = static_cast<double>(made);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

// The build plus the first frame, in which the physics world makes the Box2D bodies and fixtures of
// everything the build placed.
void BM_BuildLevelAndFirstFrame(benchmark::State& state) {
  setUp();
  engine::Engine engine;
  game::registerGameTemplates();
  game::GameManager::Instance().CurrentLevel = 1;
  engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
  engine::SceneManager::registerScene("Level", [&](engine::Scene& s) {
    game::BareLevelOptions options;
    options.maps = {kMap};
    options.mapsPath = "maps";
    game::buildBareLevelScene(s, options);
  });
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneManager::loadSceneNow("Empty");
    state.ResumeTiming();
    engine::SceneManager::loadSceneNow("Level");
    engine.frame();
  }
}
BENCHMARK(BM_BuildLevelAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
