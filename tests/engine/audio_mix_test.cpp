// The heard mix, rendered offline through the mixer's own path: the limiter, fades instead of
// steps, one clip started twice at once, the group volumes, and the game's own clips and busy
// moments measured against their loudness bands.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/loudness.h"
#include "engine/audio/offline_mix.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/src/mix_bus.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "tools/soundcheck/sound_check.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// A steady sine of `seconds` at `amp`.
AudioClipRef sine(double hz, double seconds, double amp, const char* name = "sine") {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amp * std::sin(2 * 3.141592653589793 * hz * i / kRate));
  return AudioClip::fromFloat(name, s);
}

// Largest step between neighbouring samples, and the peak, over [from, to) seconds.
struct Shape {
  float peak = 0, step = 0;
};
Shape shapeOf(const std::vector<float>& s, double from = 0, double to = 1e9) {
  Shape r;
  const size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  for (size_t i = a; i < b; ++i) {
    r.peak = std::max(r.peak, std::fabs(s[i]));
    if (i > a) r.step = std::max(r.step, std::fabs(s[i] - s[i - 1]));
  }
  return r;
}

std::vector<float> render(double seconds) {
  return OfflineMix::render(static_cast<int64_t>(std::llround(seconds * kRate)));
}

class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioListener::setVolume(1);
    OfflineMix::begin();
  }
  void TearDown() override {
    OfflineMix::end();
    AudioSystem::setGroupVolume(AudioGroup::Music, 1);
    AudioSystem::setGroupVolume(AudioGroup::Effects, 1);
  }
};

}  // namespace

// Whatever goes in, nothing comes out past the ceiling, the gain glides (no sample jumps more than
// the signal itself allows), and what is already under the ceiling passes untouched, only late by
// the look-ahead.
TEST(MasterBusTest, LimitsEveryPeakSmoothlyAndLeavesQuietSoundAlone) {
  struct Case {
    const char* name;
    std::vector<float> in;
  };
  std::vector<Case> cases;
  std::vector<float> quiet(8000), burst(8000, 0.0f), spike(8000, 0.0f), loud(20000);
  for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.5f * std::sin(0.05f * i);
  for (size_t i = 3000; i < 3400; ++i) burst[i] = 4.0f * std::sin(0.3f * i);
  spike[4000] = 3.0f;
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 50) % 2 ? 2.5f : -2.5f;
  cases = {{"quiet", quiet}, {"burst", burst}, {"spike", spike}, {"square 8 dB over", loud}};
  for (const Case& c : cases) {
    detail::MasterBus bus;
    std::vector<float> out = c.in;
    bus.process(out.data(), static_cast<int>(out.size()));
    for (float s : out) ASSERT_LE(std::fabs(s), detail::kCeiling) << c.name;
    if (std::string(c.name) == "quiet") {
      for (size_t i = detail::kLookAhead; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], c.in[i - detail::kLookAhead]) << i;
      EXPECT_EQ(bus.takeMinGain(), 1.0f);
    } else {
      EXPECT_LT(bus.takeMinGain(), 1.0f) << c.name;
    }
  }
  // The gain never jumps: a spike is met by a ramp over the look-ahead, not by a step.
  std::vector<float> dc(4000, 0.5f);
  dc[2000] = 5.0f;
  detail::MasterBus bus;
  bus.process(dc.data(), static_cast<int>(dc.size()));
  float worst = 0;
  for (size_t i = 1000; i < 3000; ++i) {
    if (i == 2000 + detail::kLookAhead || i == 2001 + detail::kLookAhead) continue;  // the spike itself
    worst = std::max(worst, std::fabs(dc[i] - dc[i - 1]));
  }
  EXPECT_LT(worst, 0.5f * 2.0f / detail::kLookAhead);
}

// Stops, mutes, volume changes and music switches ramp over 30-100 ms instead of stepping.
TEST_F(MixTest, StopsMutesAndSwitchesFadeInsteadOfClicking) {
  auto a = sine(220, 4, 0.5, "a");
  auto b = sine(330, 4, 0.5, "b");
  struct Case {
    const char* what;
    std::function<void(AudioSystem::VoiceId)> act;
  };
  const std::vector<Case> table = {
      {"stop", [](AudioSystem::VoiceId v) { AudioSystem::stop(v); }},
      {"mute", [](AudioSystem::VoiceId v) { AudioSystem::setMute(v, true); }},
      {"volume 0", [](AudioSystem::VoiceId v) { AudioSystem::setVolume(v, 0); }},
      {"listener 0", [](AudioSystem::VoiceId) { AudioListener::setVolume(0); }},
      {"music group 0", [](AudioSystem::VoiceId) { AudioSystem::setGroupVolume(AudioGroup::Music, 0); }},
  };
  const float sineStep = static_cast<float>(0.5 * 2 * 3.141592653589793 * 220 / kRate);
  for (const Case& c : table) {
    OfflineMix::begin();
    const auto v = AudioSystem::start(a, 1, true, false, AudioGroup::Music);
    render(0.5);
    c.act(v);
    const auto after = render(0.2);
    AudioListener::setVolume(1);
    AudioSystem::setGroupVolume(AudioGroup::Music, 1);
    // Still sounding 25 ms on (the fade takes 40), silent by 100 ms, and no step beyond the sine's own.
    EXPECT_GT(shapeOf(after, 0.022, 0.027).peak, 0.05f) << c.what;
    EXPECT_EQ(shapeOf(after, 0.1, 0.2).peak, 0.0f) << c.what;
    EXPECT_LE(shapeOf(after).step, sineStep * 1.05f) << c.what;
  }
  // A switch from one piece to the next: the old one fades while the new one starts.
  OfflineMix::begin();
  auto v = AudioSystem::start(a, 1, true);
  render(0.5);
  AudioSystem::stop(v);
  v = AudioSystem::start(b, 1, true);
  const auto sw = render(0.2);
  EXPECT_LE(shapeOf(sw).step, 2 * sineStep * 1.5f);
  EXPECT_GT(shapeOf(sw, 0.1, 0.2).peak, 0.45f);
}

// One clip started twice in a frame is heard once (no +6 dB); later copies overlap, but no more than
// three at a time; the voices themselves all keep their timing.
TEST_F(MixTest, OneClipStartedTogetherIsHeardOnce) {
  auto tone = sine(440, 0.5, 0.2, "tone");
  AudioSystem::playOneShot(tone);
  const float one = shapeOf(render(0.3)).peak;
  OfflineMix::begin();
  for (int i = 0; i < 3; ++i) AudioSystem::playOneShot(tone);
  EXPECT_EQ(AudioSystem::voiceCount(), 3u);
  EXPECT_FLOAT_EQ(shapeOf(render(0.3)).peak, one);
  // Four starts of a steady level 60 ms apart: the fourth makes the first fade, so three sound.
  OfflineMix::begin();
  auto level = AudioClip::fromFloat("level", std::vector<float>(kRate / 2, 0.2f));
  std::vector<float> mix;
  for (int i = 0; i < 4; ++i) {
    AudioSystem::playOneShot(level);
    auto part = render(0.06);
    mix.insert(mix.end(), part.begin(), part.end());
  }
  EXPECT_EQ(AudioSystem::voiceCount(), 4u);
  EXPECT_NEAR(shapeOf(mix, 0.14, 0.18).peak, 0.6f, 0.001f);  // three, before the fourth
  EXPECT_NEAR(shapeOf(mix, 0.2, 0.24).peak, 0.6f, 0.001f);   // three again, the first gone
  EXPECT_LE(shapeOf(mix).peak, 0.8f);
}

// The group volumes: applied to what plays and to what starts later, each group on its own.
TEST_F(MixTest, GroupVolumesScaleMusicAndEffectsApart) {
  auto low = sine(200, 2, 0.4, "low");
  auto high = sine(2000, 2, 0.4, "high");
  AudioSystem::start(low, 1, true, false, AudioGroup::Music);
  render(0.2);
  AudioSystem::setGroupVolume(AudioGroup::Music, 0.25f);
  render(0.1);
  EXPECT_NEAR(shapeOf(render(0.2)).peak, 0.1f, 0.005f);
  AudioSystem::setGroupVolume(AudioGroup::Effects, 0.5f);
  AudioSystem::playOneShot(high);  // starts at its group's volume
  const auto both = Loudness::highPass(render(0.2), 1000);
  EXPECT_NEAR(shapeOf(both).peak, 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Effects), 0.5f);
  AudioSystem::setGroupVolume(AudioGroup::Music, 7);
  EXPECT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 1.0f);
}

// Every clip of the game, rendered as the game makes it: loudness inside its band, effects heard
// over the music through a phone-like high-pass, no DC, effects silent at both ends, loops that
// join (no fade, no jump at the seam); then the busy moment and a few hundred random busy moments
// mixed offline with no sample past full scale (soundcheck runs 3,000).
TEST(GameSoundsTest, EveryClipInItsBandAndBusyMomentsNeverClip) {
  LogCapture quiet;
  SoundLibrary::clear();
  ASSERT_TRUE(SoundLibrary::load("audio"));
  SoundLibrary::synthesizeInBackground();
  double loudestPhoneMusic = -120;
  std::vector<std::pair<std::string, LoudnessFigures>> figures;
  for (const std::string& name : SoundLibrary::names()) {
    const auto s = soundcheck::samplesOf(name);
    figures.emplace_back(name, Loudness::measure(s));
    if (soundcheck::isMusic(name)) loudestPhoneMusic = std::max(loudestPhoneMusic, figures.back().second.phoneLufs);
    const bool loops = name == "boss_loop" || soundcheck::isMusic(name);
    if (loops) {
      // The seam is no bigger a step than the clip takes anywhere else, and the level holds.
      const Shape inside = shapeOf(s);
      EXPECT_LE(std::fabs(s.front() - s.back()), inside.step * 1.01f) << name;
      const auto head = Loudness::measure(std::vector<float>(s.begin(), s.begin() + kRate / 5));
      const auto tail = Loudness::measure(std::vector<float>(s.end() - kRate / 5, s.end()));
      if (name == "boss_loop") {
        EXPECT_NEAR(head.rmsDb, tail.rmsDb, 1.0) << name;
      }
    }
  }
  for (const auto& [name, f] : figures) {
    const soundcheck::Band b = soundcheck::bandOf(name);
    EXPECT_GE(f.lufs, b.low) << name;
    EXPECT_LE(f.lufs, b.high) << name;
    if (b.phone) {
      EXPECT_GE(f.phoneLufs, loudestPhoneMusic + soundcheck::kPhoneMarginDb) << name;
    }
    EXPECT_EQ(f.over, 0) << name;
    EXPECT_LT(std::fabs(f.dc), 0.002) << name;
    if (b.phone) {
      EXPECT_LT(std::fabs(f.firstSample), 0.02) << name;
      EXPECT_LT(std::fabs(f.lastSample), 0.02) << name;
    }
  }
  // The pieces heard longest (a fight with the timer stopped, a castle, the menu) run 16 bars or more.
  for (const char* piece : {"boss_music", "castle_music", "menu_music"}) {
    MusicDesc m;
    ASSERT_TRUE(Synth::parseMusic(*Resources::readText(std::string("audio/music/") + piece + ".txt"), m));
    EXPECT_GE(m.totalSteps() / m.stepDivision, 16) << piece;
  }
  // The underground piece does not stall at its repeat: sound within its last 400 ms.
  const auto under = soundcheck::samplesOf("underground_music");
  EXPECT_GT(shapeOf(under, under.size() / double(kRate) - 0.4).peak, 0.05f);

  std::vector<std::pair<std::string, double>> busy;
  for (const std::string& e : soundcheck::busyEffects()) busy.emplace_back(e, 0.3);
  const auto once = soundcheck::mixMoment(busy, 1.3);
  EXPECT_EQ(once.over, 0);
  EXPECT_LE(once.peakDb, -0.99);
  std::mt19937 rng(7);
  long clipped = 0;
  for (int i = 0; i < 200; ++i) clipped += soundcheck::randomMoment(rng, 0.15).over > 0;
  EXPECT_EQ(clipped, 0);
  SoundLibrary::clear();
}
