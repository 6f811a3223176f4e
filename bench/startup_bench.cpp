// The cost of a headless run before its level plays: `brickland --headless --level 1 --frames 1`
// as a process, start to exit (loading, the level's build, the first frame; no sound is made on the
// null mixer). Prints the child's CPU time per run (goal: under 40 ms) beside the wall time.
//
//   build/rel/bench/startup_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_HeadlessLevelOneFrame(benchmark::State& state) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / "brickland_startup_bench").string();
  std::vector<std::string> args = {BRICKLAND_PROGRAM, "--headless", "--level", "1", "--frames", "1", "--data-dir",
                                   dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double cpuSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    ++runs;
    state.SetIterationTime(wall);
  }
  posix_spawn_file_actions_destroy(&quiet);
  if (runs) state.counters["cpu_ms"] = 1000.0 * cpuSeconds / runs;
}
BENCHMARK(BM_HeadlessLevelOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
BENCHMARK_MAIN();
