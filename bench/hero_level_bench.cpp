// A whole level simulated headless with a scripted hero and no drawing: the bench level
// (tests/fixtures/maps/bench_level.tmx, 220 x 14 tiles, about 400 objects) with the hero running
// right and jumping every 0.75 s, enemies, blocks, platforms and projectiles all live. The figure is
// "sim_x": simulated seconds per CPU second; the goal is above 1,000.
//
//   build/rel/bench/hero_level_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/storage/preferences.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/level/level_scene.h"
#include "game/player/player_controller.h"
#include "game/templates/game_templates.h"

namespace {

constexpr int kFramesPerIteration = 600;  // 10 s of game time at 60 frames a second
constexpr float kFrame = 1.0f / 60.0f;

engine::InputScript heroScript() {
  engine::InputScript s;
  s.holdAction(0, engine::Action::Right, kFramesPerIteration).holdAction(0, engine::Action::Run, kFramesPerIteration);
  for (int f = 10; f < kFramesPerIteration; f += 45) s.holdAction(f, engine::Action::Jump, 20);
  return s;
}

void loadLevel() {
  game::GameManager::resetInstanceForTests();
  game::GameManager::Instance().CurrentLevel = 1;
  engine::SceneManager::loadSceneNow("HeroBench");
  // The level camera's view: 14 tall at 19 : 11 (set by the camera set-up in the full scene).
  game::GameManager::Instance().cameraWidth = 14.0f * 19.0f / 11.0f;
}

void BM_LevelWithScriptedHero(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-hero-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Preferences::setPath(dir / "prefs.db");
  engine::Resources::setRoot(BRICKLAND_FIXTURE_DIR "/../../assets");
  {
    engine::Engine engine;
    engine::Time::clock().fixedRealTime = true;
    engine::AudioSystem::install(engine, true);
    engine::Input::install(engine);
    game::registerGameTemplates();
    // The map from the fixtures folder; the pictures from the game's assets.
    static engine::tmx::DirectorySource maps(BRICKLAND_FIXTURE_DIR "/maps");
    engine::SceneManager::registerScene("HeroBench", [](engine::Scene& s) {
      game::BareLevelOptions options;
      options.maps = {"bench_level.tmx"};
      options.mapsPath = "";
      options.files = &maps;
      game::buildBareLevelScene(s, options);
    });
    int restarts = 0;
    double heroX = 0;
    for (auto _ : state) {
      state.PauseTiming();
      loadLevel();
      // Each run starts from no key held: the script's last holds end with the run, not with a release.
      engine::Input::reset();
      engine::Input::playScript(heroScript());
      state.ResumeTiming();
      for (int i = 0; i < kFramesPerIteration; ++i) engine.frame(kFrame);
      state.PauseTiming();
      if (auto* hero = game::GameManager::Instance().playerController.get()) {
        if (hero->isDead) ++restarts;
        heroX += hero->transform().position().x;
      }
      state.ResumeTiming();
    }
    state.counters["sim_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerIteration * kFrame,
                                                 benchmark::Counter::kIsRate);
    state.counters["deaths"] = restarts;
    // Where the hero got to, on average: the same in every run when each starts from no key held.
    state.counters["hero_x"] = state.iterations() > 0 ? heroX / static_cast<double>(state.iterations()) : 0;
    engine::AudioSystem::shutdown();
  }
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelWithScriptedHero)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
