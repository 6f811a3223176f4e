#pragma once
// The sound checks shared by the soundcheck tool and the tests: every clip of the game's library
// measured, and busy moments mixed offline through the mixer's own path (OfflineMix).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/loudness.h"
#include "engine/audio/offline_mix.h"
#include "engine/audio/sound_library.h"

namespace soundcheck {

// The loudness band a clip must sit in, in LUFS, and whether it must carry over the music on a
// phone speaker (at least kPhoneMarginDb louder than the loudest music through the high-pass).
struct Band {
  double low, high;
  bool phone;
};
inline constexpr double kPhoneMarginDb = 3.0;

// Music sits at -18 LUFS; effects a few dB above it; the signature sounds (the level's end, a new
// best, the game over, the flag) louder still; the boss's hum is a bed under the fight, not an event.
inline Band bandOf(const std::string& name) {
  static const std::vector<std::string> music = {"main_music",   "clouds_music", "underground_music", "water_music",
                                                 "castle_music", "boss_music",   "star_music",        "menu_music"};
  static const std::vector<std::string> signature = {"level_clear", "game_over", "highscore", "flag_down",
                                                     "running_time"};
  auto in = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), name) != v.end(); };
  if (in(music)) return {-19.0, -17.0, false};
  if (in(signature)) return {-14.5, -11.0, false};
  if (name == "boss_loop") return {-22.0, -18.0, false};
  return {-15.0, -12.0, true};
}

inline bool isMusic(const std::string& name) {
  return bandOf(name).low == -19.0;
}

inline std::vector<float> samplesOf(const std::string& name) {
  engine::AudioClipRef clip = engine::SoundLibrary::clip(name);
  std::vector<float> out;
  if (!clip) return out;
  for (int16_t s : clip->pcm()) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

// The busy moment: the level music with a stomp, three coins, a jump, a shot, a bumped block and an
// explosion all in one frame.
inline const std::vector<std::string>& busyEffects() {
  static const std::vector<std::string> e = {"enemy_stomp", "coin", "coin",     "coin",
                                             "jump_normal", "shot", "hit_block", "explosion"};
  return e;
}

struct MixFigures {
  double peakDb = -120;
  long over = 0;            // samples past full scale
  double limiterDb = 0;     // deepest gain reduction
};

// Plays the music from `musicAt` seconds in, then each effect at its offset (seconds from the start
// of the window), and renders `seconds` of the mix. The music plays at the level's music volume.
inline MixFigures mixMoment(const std::vector<std::pair<std::string, double>>& effects, double seconds,
                            double musicAt = 0, const std::string& musicName = "main_music") {
  using engine::AudioSystem;
  engine::OfflineMix::begin();
  engine::OfflineMix::limiterMinGain();
  auto music = engine::SoundLibrary::clip(musicName);
  const auto m = AudioSystem::start(music, 1.0f, true, false, engine::AudioGroup::Music);
  AudioSystem::seek(m, std::llround(musicAt * 44100));
  std::vector<std::pair<std::string, double>> todo = effects;
  std::sort(todo.begin(), todo.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<float> mix;
  double at = 0;
  auto renderTo = [&](double t) {
    const auto frames = std::llround(t * 44100) - std::llround(at * 44100);
    if (frames > 0) {
      auto part = engine::OfflineMix::render(frames);
      mix.insert(mix.end(), part.begin(), part.end());
    }
    at = t;
  };
  for (const auto& [name, t] : todo) {
    renderTo(t);
    AudioSystem::playOneShot(engine::SoundLibrary::clip(name));
  }
  renderTo(seconds);
  MixFigures f;
  double peak = 0;
  for (float s : mix) {
    peak = std::max(peak, static_cast<double>(std::fabs(s)));
    f.over += std::fabs(s) > 1.0f;
  }
  f.peakDb = engine::Loudness::toDb(peak);
  f.limiterDb = engine::Loudness::toDb(engine::OfflineMix::limiterMinGain());
  engine::OfflineMix::end();
  return f;
}

// A random busy moment: the busy effects each at a random time within 400 ms, the music from a
// random point, `tail` seconds after the last start rendered.
inline MixFigures randomMoment(std::mt19937& rng, double tail = 0.35) {
  std::uniform_real_distribution<double> within(0.0, 0.4);
  std::uniform_real_distribution<double> musicAt(0.0, 20.0);
  std::vector<std::pair<std::string, double>> effects;
  for (const std::string& e : busyEffects()) effects.emplace_back(e, within(rng));
  return mixMoment(effects, 0.4 + tail, musicAt(rng));
}

}  // namespace soundcheck
