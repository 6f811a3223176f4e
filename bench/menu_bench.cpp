// The menu scene: opening it (80 level buttons on four world pages read from saved progress, the
// main menu, the music source) and one frame of the level select while a page slides, with the
// interface laid out and drawn on the none backend.
//
//   build/rel/bench/menu_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/level_select_world_view.h"
#include "game/ui/menu_scene.h"

namespace {

struct Store {
  Store() {
    engine::Log::setLevel(engine::LogLevel::Warning);
    dir = std::filesystem::temp_directory_path() / ("brickland-menu-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    auto& p = engine::Preferences::instance();
    for (int n = 1; n <= 45; ++n) {
      p.setInt("UNLOCKED_LEVELS" + std::to_string(n), 1);
      p.setInt("STARS" + std::to_string(n), 1 + n % 3);
    }
    p.setInt("MAX_UNLOCKED_LVL", 45);
    engine::SoundLibrary::load();
    engine::SoundLibrary::clip("menu_music");  // synthesized once, outside the timing
  }
  ~Store() {
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

Store& store() {
  static Store s;
  return s;
}

void BM_OpenMenuScene(benchmark::State& state) {
  store();
  engine::Engine engine;
  engine::SceneManager::registerScene(game::kMenuSceneName, game::buildMenuScene);
  engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
  for (auto _ : state) {
    game::GameManager::Instance().firstStart = false;  // straight to the level select
    engine::SceneManager::loadSceneNow(game::kMenuSceneName);
    engine.frame();
    state.PauseTiming();
    engine::SceneManager::loadSceneNow("Empty");
    engine.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMenuScene)->Unit(benchmark::kMillisecond);

void BM_SlidingFrame(benchmark::State& state) {
  store();
  engine::Engine engine;
  engine::SceneManager::registerScene(game::kMenuSceneName, game::buildMenuScene);
  game::GameManager::Instance().firstStart = false;
  engine::SceneManager::loadSceneNow(game::kMenuSceneName);
  engine.frame();
  auto pages = engine::findObjectsOfType<game::LevelSelectWorldView>(true);
  int frames = 0;
  for (auto _ : state) {
    // Back and forth between two pages, a new slide every 30 frames (0.4 s slides at 60 frames/s).
    if (frames % 30 == 0) (frames % 60 == 0) ? pages[1]->NextWorld() : pages[2]->PrevWorld();
    ++frames;
    engine.frame();
  }
}
BENCHMARK(BM_SlidingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
