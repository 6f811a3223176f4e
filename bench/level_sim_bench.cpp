// A real level simulated headless: level 5 of the first world (its walkers, blocks, coins, HUD and
// music on the null mixer, nothing drawn), played by its committed finishing script
// (assets/Maps/level5.input.txt) through the forward model (game/sim), as the level test and the
// automated player run levels: an empty saved state in memory, nothing written to disk. Each
// iteration builds the level, runs its get-ready intro and plays it to the finish, all inside the
// figure: "sim_s_per_cpu_s" is the simulated seconds of play per CPU second of the whole (goal: above
// 1,000, a thousand times faster than real time). "play_sim_s_per_cpu_s" is the play alone,
// "start_ms" the build and the intro per level ("build_ms" the build alone). The intro stands still
// at time scale 0, so its 2 s on a player's screen are not in the simulated seconds;
// "real_s_per_cpu_s" counts them, the whole run's frames at 60 a second per CPU second.
//
// Two variants: "sounds_at_start" makes the sounds and music where the level start asks for them,
// as a fresh process does; "sounds_made_before" makes them once beforehand, so the start carries
// no synthesis.
//
//   build/rel/bench/level_sim_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <ctime>
#include <optional>

#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "game/core/level_report.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/sim/forward_model.h"

#ifndef BRICKLAND_SOURCE_DIR
#define BRICKLAND_SOURCE_DIR BRICKLAND_FIXTURE_DIR "/../.."
#endif

namespace {

constexpr int kLevel = 5;
constexpr int kMaxFrames = 200 * 60;  // the level's whole time
constexpr double kFrameSeconds = 1.0 / 60;

double cpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void simulateLevel(benchmark::State& state, bool soundsAtStart) {
  engine::Log::setLevel(engine::LogLevel::Error);
  engine::InputScript script;
  const std::string file =
      std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" + std::to_string(kLevel) + ".input.txt";
  if (!engine::InputScript::loadFile(file, script)) {
    state.SkipWithError("no finishing script");
    return;
  }
  engine::SoundLibrary::clear();
  if (!soundsAtStart) {
    engine::SoundLibrary::load();
    engine::SoundLibrary::synthesizeAll();
  }
  double simulated = 0, cpu = 0, playCpu = 0, buildCpu = 0;
  long runFrames = 0;
  size_t enemies = 0;
  bool finished = true;
  std::optional<game::ForwardModel> model;
  for (auto _ : state) {
    state.PauseTiming();
    model.reset();
    if (soundsAtStart) engine::SoundLibrary::clear();  // the level start loads and makes them again
    state.ResumeTiming();

    // The build, then the intro (it stands still at time scale 0), then the play.
    const double c0 = cpuSeconds();
    model.emplace(game::ForwardModelOptions{.level = kLevel});
    const double cb = cpuSeconds();
    enemies = engine::findObjectsOfType<game::EnemyControllerBase>().size();  // a few microseconds
    engine::Input::playScript(script);
    for (int i = 0; i < 600 && game::LevelReport::count("introEnd") == 0; ++i) model->frame();
    const double t0 = engine::Time::time();
    const double c1 = cpuSeconds();
    int frames = 0;
    while (frames < kMaxFrames && game::LevelReport::count("finish") == 0 && game::LevelReport::count("death") == 0) {
      model->frame();
      ++frames;
    }
    const double c2 = cpuSeconds();
    cpu += c2 - c0;
    buildCpu += cb - c0;
    playCpu += c2 - c1;
    simulated += engine::Time::time() - t0;
    runFrames += model->frames();

    state.PauseTiming();
    finished = finished && model->ok() && game::LevelReport::count("finish") == 1;
    state.ResumeTiming();
  }
  model.reset();
  if (!finished) state.SkipWithError("the script did not finish the level");
  const double n = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulated / n;
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["play_sim_s_per_cpu_s"] = playCpu > 0 ? simulated / playCpu : 0;
  state.counters["real_s_per_cpu_s"] = cpu > 0 ? static_cast<double>(runFrames) * kFrameSeconds / cpu : 0;
  state.counters["start_ms"] = (cpu - playCpu) / n * 1e3;
  state.counters["build_ms"] = buildCpu / n * 1e3;
  state.counters["enemies"] = static_cast<double>(enemies);
}

void BM_SimulateLevel(benchmark::State& state, bool soundsAtStart) {
  simulateLevel(state, soundsAtStart);
}
BENCHMARK_CAPTURE(BM_SimulateLevel, sounds_at_start, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SimulateLevel, sounds_made_before, false)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
