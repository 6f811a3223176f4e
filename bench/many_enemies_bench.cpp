// Many enemies spread over a wide map: 1,000, 4,000 and 10,000 walkers, three tiles apart on one
// long ground, the hero at the left end, in the bare level scene with nothing drawn. Every walker
// is stepped, collided and pair-tested at every step (bodies never sleep), though only those near
// the camera walk. The cost per enemy ("us_per_enemy") should stay flat as the count grows:
// - BM_ManySpreadEnemies: one frame of play;
// - BM_ManyEnemiesSwitchedOff: every enemy switched off at once (all their contacts end) and the
//   frame after;
// - BM_ManyEnemiesUnloaded: the level unloaded (every object, collider and body goes).
//
//   build/rel/bench/many_enemies_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/level/level_scene.h"
#include "game/templates/game_templates.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 30;
constexpr int kGap = 3;  // tiles between two walkers

// A map 14 tiles high with one ground row along its whole width and `enemies` worms on it.
std::string wideMap(int enemies) {
  const int width = 20 + enemies * kGap;
  std::string s;
  s.reserve(static_cast<size_t>(enemies) * 160 + 4096);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + std::to_string(width) +
       "\" height=\"14\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n";
  int id = 1;
  s += " <objectgroup id=\"1\" name=\"physics\">\n";
  for (int x = 0; x < width; x += 100) {
    const int w = std::min(100, width - x);
    s += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(x * 16) + "\" y=\"192\" width=\"" +
         std::to_string(w * 16) + "\" height=\"32\"/>\n";
  }
  s += " </objectgroup>\n <objectgroup id=\"2\" name=\"player\">\n";
  s += "  <object id=\"" + std::to_string(id++) + "\" x=\"32\" y=\"160\" width=\"16\" height=\"16\"/>\n";
  s += " </objectgroup>\n <objectgroup id=\"3\" name=\"enemies\">\n";
  for (int i = 0; i < enemies; ++i) {
    const int x = 12 + i * kGap;
    s += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(x * 16) +
         "\" y=\"176\" width=\"16\" height=\"16\"><properties><property name=\"1\" value=\"worm\"/></properties>"
         "</object>\n";
  }
  s += " </objectgroup>\n</map>\n";
  return s;
}

// The level, built and past its first frames, for as long as it lives.
class WideLevel {
 public:
  explicit WideLevel(int enemies)
      : dir_(std::filesystem::temp_directory_path() /
             ("brickland-many-enemies-" + std::to_string(::getpid()) + "-" + std::to_string(enemies))) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "wide.tmx") << wideMap(enemies);
    engine::Preferences::setPath(dir_ / "prefs.db");
    engine::Resources::setRoot(BRICKLAND_FIXTURE_DIR "/../../assets");
    engine_ = std::make_unique<engine::Engine>();
    engine::Time::clock().fixedRealTime = true;
    engine::AudioSystem::install(*engine_, true);
    engine::Input::install(*engine_);
    game::registerGameTemplates();
    maps_ = std::make_unique<engine::tmx::DirectorySource>(dir_);
    engine::SceneManager::registerScene("ManyEnemies", [this](engine::Scene& s) {
      game::BareLevelOptions options;
      options.maps = {"wide.tmx"};
      options.mapsPath = "";
      options.files = maps_.get();
      game::buildBareLevelScene(s, options);
    });
    engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
    game::GameManager::resetInstanceForTests();
    game::GameManager::Instance().CurrentLevel = 1;
    engine::SceneManager::loadSceneNow("ManyEnemies");
    game::GameManager::Instance().cameraWidth = 14.0f * 19.0f / 11.0f;
    for (int i = 0; i < kWarmFrames; ++i) frame();
    enemies_ = engine::findObjectsOfType<game::EnemyControllerBase>();
  }
  ~WideLevel() {
    engine::AudioSystem::shutdown();
    engine_.reset();
    engine::Preferences::close();
    std::filesystem::remove_all(dir_);
  }
  WideLevel(const WideLevel&) = delete;
  WideLevel& operator=(const WideLevel&) = delete;

  void frame() { engine_->frame(kFrame); }
  const std::vector<game::EnemyControllerBase*>& enemies() const { return enemies_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::tmx::DirectorySource> maps_;
  std::vector<game::EnemyControllerBase*> enemies_;
};

void perEnemy(benchmark::State& state, double seconds, int enemies) {
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = seconds / n * 1e3;
  state.counters["us_per_enemy"] = seconds / n / enemies * 1e6;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_ManySpreadEnemies(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  engine::Log::setLevel(engine::LogLevel::Error);
  WideLevel level(enemies);
  if (level.enemies().size() != static_cast<size_t>(enemies)) state.SkipWithError("the map did not build every enemy");
  const double t0 = now();
  for (auto _ : state) level.frame();
  perEnemy(state, now() - t0, enemies);
  state.counters["enemies"] = static_cast<double>(level.enemies().size());
}
BENCHMARK(BM_ManySpreadEnemies)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ManyEnemiesSwitchedOff(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  engine::Log::setLevel(engine::LogLevel::Error);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<WideLevel>(enemies);
    state.ResumeTiming();
    const double t0 = now();
    for (game::EnemyControllerBase* e : level->enemies()) e->gameObject().setActive(false);
    level->frame();
    seconds += now() - t0;
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  perEnemy(state, seconds, enemies);
}
BENCHMARK(BM_ManyEnemiesSwitchedOff)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ManyEnemiesUnloaded(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  engine::Log::setLevel(engine::LogLevel::Error);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<WideLevel>(enemies);
    state.ResumeTiming();
    const double t0 = now();
    engine::SceneManager::loadSceneNow("Empty");
    seconds += now() - t0;
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  perEnemy(state, seconds, enemies);
}
BENCHMARK(BM_ManyEnemiesUnloaded)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
