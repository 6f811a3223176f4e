// The forward model's costs, which decide how a search branches a level: building level 5 in
// process (after the first build, as a search rebuilds it), a frame of play (level 5's committed
// script), re-simulating a 30-second prefix in process, and branching the running level 30 s in with
// fork (the child plays 10 frames and reports back through a pipe, as tools/autoplay's candidates
// do; wall time, the child's work included).
//
//   build/rel/bench/forward_model_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "game/sim/forward_model.h"

#ifndef BRICKLAND_SOURCE_DIR
#define BRICKLAND_SOURCE_DIR BRICKLAND_FIXTURE_DIR "/../.."
#endif

namespace {

constexpr int kLevel = 5;
using engine::Action;
using game::held;

// Level 5's committed script, frame by frame (past its end: right held).
game::HeldActions planned(int f) {
  static const std::vector<game::HeldActions> frames = [] {
    engine::InputScript script;
    engine::InputScript::loadFile(std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level5.input.txt", script);
    return game::scriptHeldActions(script);
  }();
  return f < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(f)] : held(Action::Right);
}

void BM_BuildLevel(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  { game::ForwardModel warm({.level = kLevel}); }  // pictures and sounds made once per process
  for (auto _ : state) {
    game::ForwardModel model({.level = kLevel});
    benchmark::DoNotOptimize(model.ok());
  }
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  auto model = std::make_unique<game::ForwardModel>(game::ForwardModelOptions{.level = kLevel});
  int f = 0;
  for (auto _ : state) {
    model->step(planned(f++));
    if (f == 1800) {  // 30 s in: start again
      state.PauseTiming();
      model.reset();
      model = std::make_unique<game::ForwardModel>(game::ForwardModelOptions{.level = kLevel});
      f = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// A candidate 30 s into the level, re-simulated in process: build plus the prefix plus 10 frames.
void BM_PrefixResimulation(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  { game::ForwardModel warm({.level = kLevel}); }
  for (auto _ : state) {
    game::ForwardModel model({.level = kLevel});
    for (int f = 0; f < 1800 + 10; ++f) model.step(planned(f));
    benchmark::DoNotOptimize(model.state().hero.x);
  }
}
BENCHMARK(BM_PrefixResimulation)->Unit(benchmark::kMillisecond);

// A candidate 30 s into the level, branched from the running level with fork.
void BM_ForkBranch(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Error);
  game::ForwardModel model({.level = kLevel});
  for (int f = 0; f < 1800; ++f) model.step(planned(f));
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int f = 1800; f < 1810; ++f) model.step(planned(f));
      const float x = model.state().hero.x;
      const ssize_t n = ::write(fds[1], &x, sizeof x);
      ::_exit(n == sizeof x ? 0 : 1);
    }
    float x = 0;
    if (::read(fds[0], &x, sizeof x) != sizeof x) state.SkipWithError("the branch did not report");
    ::waitpid(pid, nullptr, 0);
    benchmark::DoNotOptimize(x);
  }
  ::close(fds[0]);
  ::close(fds[1]);
}
BENCHMARK(BM_ForkBranch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
