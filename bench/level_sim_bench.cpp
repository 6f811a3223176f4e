// A real level simulated headless: level 5 of the first world (its walkers, blocks, coins, HUD and
// music on the null mixer, nothing drawn), played by its committed finishing script
// (assets/Maps/level5.input.txt) from the end of the get-ready intro to the finish. Reports simulated
// seconds per CPU second (goal: above 1,000, a thousand times faster than real time).
//
//   build/rel/bench/level_sim_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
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

#ifndef BRICKLAND_SOURCE_DIR
#define BRICKLAND_SOURCE_DIR BRICKLAND_FIXTURE_DIR "/../.."
#endif

namespace {

constexpr int kLevel = 5;
constexpr int kMaxFrames = 200 * 60;  // the level's whole time

void BM_SimulateLevel(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-level-sim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::InputScript script;
  const std::string file =
      std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" + std::to_string(kLevel) + ".input.txt";
  if (!engine::InputScript::loadFile(file, script)) {
    state.SkipWithError("no finishing script");
    return;
  }
  // Sounds and music are synthesized by the loading screen, not during play.
  engine::SoundLibrary::load();
  engine::SoundLibrary::synthesizeAll();
  double simulated = 0, cpu = 0;
  size_t enemies = 0;
  bool finished = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir / "prefs.db");
    engine::Preferences::setPath(dir / "prefs.db");
    auto engine = std::make_unique<engine::Engine>();
    engine::Time::clock().fixedRealTime = true;
    engine::AudioSystem::install(*engine, true);
    engine::Input::install(*engine);
    game::GameManager::resetInstanceForTests();
    game::LevelReport::resetForTests();
    game::registerScenes();
    game::GameManager::Instance().CurrentLevel = kLevel;
    game::gameSceneOptions() = {};
    engine::SceneManager::loadSceneNow("GameScene");
    engine::Input::playScript(script);
    enemies = engine::findObjectsOfType<game::EnemyControllerBase>().size();
    // The intro stands still (time scale 0): not part of the play.
    for (int i = 0; i < 600 && game::LevelReport::count("introEnd") == 0; ++i) engine->frame();
    state.ResumeTiming();

    const double t0 = engine::Time::time();
    const std::clock_t c0 = std::clock();
    int frames = 0;
    while (frames < kMaxFrames && game::LevelReport::count("finish") == 0 && game::LevelReport::count("death") == 0) {
      engine->frame();
      ++frames;
    }
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    simulated += engine::Time::time() - t0;
    finished = finished && game::LevelReport::count("finish") == 1;

    state.PauseTiming();
    engine::AudioSystem::stopAll();
    engine.reset();
    engine::Preferences::close();
    state.ResumeTiming();
  }
  if (!finished) state.SkipWithError("the script did not finish the level");
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["enemies"] = static_cast<double>(enemies);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimulateLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
