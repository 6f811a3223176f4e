// Sound costs: synthesizing the game's whole sound library (what a loading screen pays), one long
// piece, one second of the busiest offline mix, and one frame's advance of many playing voices on
// the null mixer.
//
//   build/release/bench/audio_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/soundcheck/sound_check.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

void BM_SynthesizeLibrary(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  double seconds = 0;
  for (auto _ : state) {
    SoundLibrary::clear();
    SoundLibrary::load("audio");
    SoundLibrary::synthesizeAll();
    seconds = 0;
    for (const auto& name : SoundLibrary::names()) seconds += SoundLibrary::lengthOf(name);
  }
  state.counters["sound_s"] = seconds;
  SoundLibrary::clear();
}
BENCHMARK(BM_SynthesizeLibrary)->Unit(benchmark::kMillisecond);

void BM_SynthesizeOverground(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  SoundLibrary::clear();
  SoundLibrary::load("audio");
  for (auto _ : state) {
    SoundLibrary::load("audio");  // drops the made clip, so the next call synthesizes again
    benchmark::DoNotOptimize(SoundLibrary::clip("main_music")->pcm().data());
  }
  state.counters["piece_s"] = SoundLibrary::lengthOf("main_music");
  SoundLibrary::clear();
}
BENCHMARK(BM_SynthesizeOverground)->Unit(benchmark::kMillisecond);

// One second of the busiest mix: the level music and eight effects started together, through the
// channel gains, the same-clip rule and the limiter (what the device's thread does for a second).
void BM_OfflineBusyMix(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  SoundLibrary::clear();
  SoundLibrary::load("audio");
  SoundLibrary::synthesizeAll();
  std::vector<std::pair<std::string, double>> busy;
  for (const std::string& e : soundcheck::busyEffects()) busy.emplace_back(e, 0.0);
  double peak = 0;
  for (auto _ : state) peak = soundcheck::mixMoment(busy, 1.0).peakDb;
  state.counters["peak_dBFS"] = peak;
  SoundLibrary::clear();
}
BENCHMARK(BM_OfflineBusyMix)->Unit(benchmark::kMillisecond);

void BM_AdvanceVoices(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  Engine engine;
  AudioSystem::install(engine, true);
  auto clip = AudioClip::make("loop", std::vector<int16_t>(44100));
  for (int i = 0; i < state.range(0); ++i) AudioSystem::start(clip, 1.0f, true);
  for (auto _ : state) AudioSystem::update(1.0f / 60.0f);
  state.counters["voices"] = static_cast<double>(AudioSystem::voiceCount());
  AudioSystem::stopAll();
}
BENCHMARK(BM_AdvanceVoices)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
