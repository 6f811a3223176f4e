// Saved data and scripted input at sizes people (and fault finders) throw at them:
//   BM_ParseReversedScript   a 10 MB input script written with its frames in reverse (sorted once)
//   BM_ReportSavedKeys/N     the run report (`--report`) of a store holding N saved keys
//   BM_LevelFinishSave       one level finish's saves, one transaction (fsync-bound: the disk's figure)
// Run: build/rel/bench/storage_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/input/input_script.h"
#include "engine/storage/preferences.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"

namespace {

std::filesystem::path benchStore(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / ("brickland-storage-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / (std::string(name) + ".db");
  std::filesystem::remove(file);
  engine::Preferences::setPath(file);
  return dir;
}

void BM_ParseReversedScript(benchmark::State& state) {
  std::string text;
  text.reserve(10u * 1024 * 1024 + 64);
  for (long frame = 1000000; text.size() < 10u * 1024 * 1024; --frame) {
    text += std::to_string(frame) + (frame % 2 ? " key right down\n" : " action jump tap\n");
  }
  size_t events = 0;
  for (auto _ : state) {
    engine::InputScript script;
    if (!engine::InputScript::parse(text, script)) state.SkipWithError("parse failed");
    events = script.events().size();
    benchmark::DoNotOptimize(script);
  }
  state.counters["MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ParseReversedScript)->Unit(benchmark::kMillisecond);

void BM_ReportSavedKeys(benchmark::State& state) {
  const auto dir = benchStore("report");
  {
    engine::Preferences::Batch batch;
    for (int64_t i = 0; i < state.range(0); ++i) {
      engine::Preferences::instance().setInt("KEY" + std::to_string(i), i);
    }
  }
  game::LevelReport::resetForTests();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string json = game::LevelReport::toJson(2);
    bytes = json.size();
    benchmark::DoNotOptimize(json);
  }
  state.counters["reportMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReportSavedKeys)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LevelFinishSave(benchmark::State& state) {
  const auto dir = benchStore("finish");
  int score = 0;
  for (auto _ : state) {
    score += 10;
    benchmark::DoNotOptimize(game::SavedProgress::saveLevelFinish(3, score, 100000, score / 10, {2, 3}));
  }
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFinishSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
