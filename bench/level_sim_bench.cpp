// A real level simulated headless: level 5 of the first world (the longest, with 17 walkers), the
// whole level scene (builder, hero, enemies, blocks, HUD, music on the null mixer), the hero running
// right and jumping now and then, nothing drawn. Reports simulated seconds per CPU second (goal: above
// 1,000, i.e. a thousand times faster than real time).
//
//   build/rel/bench/level_sim_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scenes.h"

namespace {

constexpr int kLevel = 5;
constexpr int kFramesPerRun = 20 * 60;  // 20 s of play at the fixed 60 frames a second

// Run right the whole time, with a held jump every second.
std::shared_ptr<engine::InputScript> runner() {
  auto s = std::make_shared<engine::InputScript>();
  s->action(0, engine::Action::Right, true);
  s->action(0, engine::Action::Run, true);
  for (long f = 150; f < kFramesPerRun + 400; f += 60) s->holdAction(f, engine::Action::Jump, 20);
  return s;
}

void BM_SimulateLevel(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-level-sim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Preferences::setPath(dir / "prefs.db");
  double simulated = 0, cpu = 0;
  size_t enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    engine::Time::clock().fixedRealTime = true;
    engine::AudioSystem::install(*engine, true);
    engine::Input::install(*engine);
    game::GameManager::resetInstanceForTests();
    game::LevelReport::resetForTests();
    game::registerScenes();
    game::GameManager::Instance().CurrentLevel = kLevel;
    game::gameSceneOptions() = {};
    game::gameSceneOptions().inputScript = runner();
    engine::SceneManager::loadSceneNow("GameScene");
    enemies = engine::findObjectsOfType<game::EnemyControllerBase>().size();
    state.ResumeTiming();

    const double t0 = engine::Time::time();
    const std::clock_t c0 = std::clock();
    engine->runFrames(kFramesPerRun);
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    simulated += engine::Time::time() - t0;

    state.PauseTiming();
    engine::AudioSystem::stopAll();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["enemies"] = static_cast<double>(enemies);
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimulateLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
