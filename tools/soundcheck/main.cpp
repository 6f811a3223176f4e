// soundcheck: renders every clip of the game's sound library exactly as the game makes it and
// prints its figures (peak, RMS, loudness, loudness through a phone-like 300 Hz high-pass, DC, the
// first and last sample, the band it must sit in); then mixes the busy moment and N random busy
// moments offline through the mixer's own path and prints their peaks.
//
//   soundcheck [--moments N] [--wav DIR] [--assets DIR]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "tools/soundcheck/sound_check.h"

// Judges the sound library in two stages and turns the outcome into an exit status: 0 when nothing
// is at fault, 1 on any fault, 2 on bad arguments. The clips are measured in one pass and judged
// in a second, because the phone test compares effects with the loudest music, known only once
// every clip has been measured. Both the clip verdicts and the mixed moments feed one fault count.
// Arguments come first, since the asset root must be set before the library loads.
int main(int argc, char** argv) {
  int moments = 3000;
  std::string wavDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--moments" && i + 1 < argc) {
      // Text that isn't a number reads as 0 and negatives are raised to 0; either way the random
      // moments are skipped.
      moments = std::max(0, std::atoi(argv[++i]));
    } else if (a == "--wav" && i + 1 < argc) {
      wavDir = argv[++i];
    } else if (a == "--assets" && i + 1 < argc) {
      engine::Resources::setRoot(argv[++i]);
    } else {
      // An option given last without its value also lands here.
      std::printf("usage: soundcheck [--moments N] [--wav DIR] [--assets DIR]\n");
      return a == "--help" ? 0 : 2;
    }
  }
  engine::Log::setLevel(engine::LogLevel::Warning);
  if (!engine::SoundLibrary::load("audio")) std::fprintf(stderr, "soundcheck: the sound library has faults\n");
  if (!wavDir.empty()) std::filesystem::create_directories(wavDir);

  double loudestPhoneMusic = -120;
  struct Row {
    std::string name;
    engine::LoudnessFigures f;
    double seconds;
  };
  std::vector<Row> rows;
  for (const std::string& name : engine::SoundLibrary::names()) {
    const auto samples = soundcheck::samplesOf(name);
    // Length assumes 44100 samples a second: 66150 samples give 1.5 s.
    Row r{name, engine::Loudness::measure(samples), samples.size() / 44100.0};
    if (soundcheck::isMusic(name)) loudestPhoneMusic = std::max(loudestPhoneMusic, r.f.phoneLufs);
    rows.push_back(r);
    if (!wavDir.empty()) {
      const auto wav = engine::SoundLibrary::clip(name)->toWav();
      std::ofstream(wavDir + "/" + name + ".wav", std::ios::binary)
          .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
  }
  int faults = 0;
  std::printf("%-22s %7s %8s %8s %7s %9s %8s %8s %8s  %s\n", "clip", "s", "peak dB", "RMS dB", "LUFS", "phone LU",
              "DC", "first", "last", "band");
  for (const Row& r : rows) {
    const soundcheck::Band b = soundcheck::bandOf(r.name);
    std::string verdict = "ok";
    if (r.f.lufs < b.low || r.f.lufs > b.high) verdict = "LOUDNESS OUT OF BAND";
    // With the loudest music at -24 through the high-pass, an effect below -21 fails. Later tests
    // overwrite earlier verdicts, so clipping wins, and a clip adds at most one fault however many
    // tests it fails.
    if (b.phone && r.f.phoneLufs < loudestPhoneMusic + soundcheck::kPhoneMarginDb) verdict = "UNHEARD ON A PHONE";
    if (r.f.over > 0) verdict = "CLIPS";
    faults += verdict != "ok";
    std::printf("%-22s %7.2f %8.1f %8.1f %7.1f %9.1f %8.4f %8.4f %8.4f  %.1f..%.1f %s\n", r.name.c_str(), r.seconds,
                r.f.peakDb, r.f.rmsDb, r.f.lufs, r.f.phoneLufs, r.f.dc, r.f.firstSample, r.f.lastSample, b.low, b.high,
                verdict.c_str());
  }
  std::printf("loudest music through the phone high-pass: %.1f LUFS; effects need %.1f\n", loudestPhoneMusic,
              loudestPhoneMusic + soundcheck::kPhoneMarginDb);

  std::vector<std::pair<std::string, double>> busy;
  // Every effect starts at 0.5 s, after half a second of music alone, which leaves 1.1 s of the
  // 1.6 s window for them to ring out.
  for (const std::string& e : soundcheck::busyEffects()) busy.emplace_back(e, 0.5);
  const soundcheck::MixFigures one = soundcheck::mixMoment(busy, 1.6);
  std::printf("busy moment (music, stomp, 3 coins, jump, shot, hit_block, explosion in one frame): peak %.2f dBFS, "
              "%ld samples past full scale, limiter down to %.2f dB\n",
              one.peakDb, one.over, one.limiterDb);
  faults += one.over > 0;

  if (moments > 0) {
    // The fixed seed makes repeated runs of the same build draw the same moments, so a failure can
    // be reproduced.
    std::mt19937 rng(2026);
    std::vector<double> peaks, reductions;
    long clipped = 0;
    for (int i = 0; i < moments; ++i) {
      const soundcheck::MixFigures f = soundcheck::randomMoment(rng);
      peaks.push_back(f.peakDb);
      reductions.push_back(f.limiterDb);
      // Counts moments with at least one sample past full scale, not the samples themselves.
      clipped += f.over > 0;
    }
    // Ascending order puts the highest peak last and the deepest reduction, the most negative dB,
    // first. The median is the element at size / 2, index 1500 of 3000; the moments > 0 test keeps
    // these lookups off empty vectors.
    std::sort(peaks.begin(), peaks.end());
    std::sort(reductions.begin(), reductions.end());
    std::printf("%d random busy moments (the same effects within 400 ms): %ld clip; peak median %.2f dBFS, max %.2f; "
                "limiter median %.2f dB, deepest %.2f dB\n",
                moments, clipped, peaks[peaks.size() / 2], peaks.back(), reductions[reductions.size() / 2],
                reductions.front());
    faults += clipped > 0;
  }
  std::printf("%s\n", faults ? "FAULTS" : "all clips in band, no sample past full scale");
  return faults ? 1 : 0;
}
