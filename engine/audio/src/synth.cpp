// Rendering of synthesized effects and music into PCM.

#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/loudness.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Nothing the game asks for is longer; the cap keeps a bad description from eating memory.
constexpr double kMaxSeconds = 600.0;

struct Tone {
  Waveform wave = Waveform::Square;
  float duty = 0.5f;
  float dutySweep = 0;
  float slide = 0;
  float vibratoDepth = 0;
  float vibratoRate = 0;
  const std::vector<float>* arpeggio = nullptr;
  float arpeggioStep = 0.05f;
  bool arpeggioOnce = false;
  Envelope envelope;
  float volume = 0.5f;
  float lowpass = 0;
};

// xorshift32: the same numbers on every platform.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x6d2b79f5u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

// Smooths the jump of a square or saw edge over one sample, which keeps high notes from aliasing.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One sine period sampled finely; linear steps between entries are far below 16-bit resolution.
constexpr int kSineSize = 4096;
const std::vector<float>& sineTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kSineSize + 1);
    for (int i = 0; i <= kSineSize; ++i)
      t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table;
}

double sineAt(const std::vector<float>& table, double phase) {
  const double x = phase * kSineSize;
  const auto i = static_cast<size_t>(x);
  const double f = x - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

double envelopeAt(const Envelope& e, double t, double gate) {
  auto held = [&](double x) -> double {
    if (x < e.attack) return e.attack > 0 ? x / e.attack : 1.0;
    x -= e.attack;
    if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
    return e.sustain;
  };
  if (t < gate) return held(t);
  if (e.release <= 0) return 0;
  const double r = (t - gate) / e.release;
  return r >= 1.0 ? 0.0 : held(gate) * (1.0 - r);
}

// Adds one tone of `frames` samples into `out` from `offset`; past the end it wraps round (a
// looping piece) or stops.
void renderTone(const Tone& tone, double frequency, double gate, int64_t frames, Noise& noise, std::vector<float>& out,
                int64_t offset, bool wrap) {
  const double rate = Synth::kSampleRate;
  const auto size = static_cast<int64_t>(out.size());
  if (size == 0) return;
  const bool bends = tone.slide != 0 || (tone.vibratoDepth != 0 && tone.vibratoRate != 0) ||
                     (tone.arpeggio && !tone.arpeggio->empty());
  double phase = 0;
  double dt = std::clamp(frequency, 1.0, 20000.0) / rate;
  double held = noise.next();
  double filtered = 0;
  const double lowpassA = tone.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * tone.lowpass / rate) : 1.0;
  const std::vector<float>& sine = sineTable();
  // Pitch bends move slowly; working them out every few samples is inaudible and much cheaper.
  constexpr int64_t kBendEvery = 16;
  for (int64_t i = 0; i < frames; ++i) {
    int64_t at = offset + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    const double t = static_cast<double>(i) / rate;
    if (bends && i % kBendEvery == 0) {
      double semis = tone.slide * t;
      if (tone.vibratoDepth != 0) semis += tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
      if (tone.arpeggio && !tone.arpeggio->empty()) {
        const auto& arp = *tone.arpeggio;
        auto k = static_cast<size_t>(t / std::max(tone.arpeggioStep, 0.001f));
        k = tone.arpeggioOnce ? std::min(k, arp.size() - 1) : k % arp.size();
        semis += arp[k];
      }
      dt = std::clamp(frequency * std::exp2(semis / 12.0), 1.0, 20000.0) / rate;
    }
    double v = 0;
    switch (tone.wave) {
      case Waveform::Square: {
        const double duty = std::clamp(static_cast<double>(tone.duty) + tone.dutySweep * t, 0.05, 0.95);
        v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        const double fall = phase >= duty ? phase - duty : phase - duty + 1.0;
        v -= polyBlep(fall, dt);
        break;
      }
      case Waveform::Saw:
        v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case Waveform::Triangle:
        v = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Waveform::Sine:
        v = sineAt(sine, phase);
        break;
      case Waveform::Noise:
        v = held;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (tone.wave == Waveform::Noise) held = noise.next();
    }
    filtered += lowpassA * (v - filtered);
    out[static_cast<size_t>(at)] += static_cast<float>(filtered * envelopeAt(tone.envelope, t, gate) * tone.volume);
  }
}

// DC out: a one-pole high-pass at 20 Hz. A loop is filtered twice round, so the filter's state at
// its start is the one its end leaves, and the seam stays smooth.
void removeDc(std::vector<float>& s, bool loop) {
  if (s.empty()) return;
  const double a = std::exp(-kTwoPi * 20.0 / Synth::kSampleRate);
  double x1 = 0, y1 = 0;
  if (loop) {
    for (float v : s) {
      y1 = a * (y1 + v - x1);
      x1 = v;
    }
  }
  for (float& v : s) {
    const double y = a * (y1 + v - x1);
    x1 = v;
    y1 = y;
    v = static_cast<float>(y);
  }
}

// A note still sounding at the very end (or the DC filter's tail) would click; fade the last two
// milliseconds.
void fadeEnd(std::vector<float>& out) {
  const size_t fade = std::min<size_t>(out.size(), Synth::kSampleRate / 500);
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// Sets the level from the measured loudness, but never past a peak of -1 dBFS.
void normalise(std::vector<float>& s, float lufs) {
  if (lufs == 0 || s.empty()) return;
  const double measured = Loudness::lufs(s, Synth::kSampleRate);
  if (measured <= -100) return;
  double peak = 0;
  for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  double gain = std::pow(10.0, (lufs - measured) / 20.0);
  if (peak > 0) gain = std::min(gain, Synth::kPeakCeiling / peak);
  for (float& v : s) v = static_cast<float>(v * gain);
}

void warnIfClipping(const std::string& name, const std::vector<float>& samples) {
  const auto over = std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 1.0f; });
  if (over > 0) {
    Log::warning("[audio] \"" + name + "\" clips: " + std::to_string(over) + " samples beyond full scale");
  }
}

}  // namespace

int64_t Synth::framesFor(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::llround(std::min(seconds, kMaxSeconds) * kSampleRate);
}

int64_t MusicDesc::totalSteps() const {
  int64_t n = 0;
  for (const MusicVoice& v : voices) n = std::max(n, v.steps);
  return n;
}

std::vector<float> Synth::renderSound(const SoundDesc& d) {
  const auto frames = static_cast<size_t>(framesFor(d.length));
  // A loop is made twice over and its second round kept: its filters have settled into the state
  // its end leaves, so the end joins the start.
  std::vector<float> out(d.loop ? 2 * frames : frames);
  Tone tone;
  tone.wave = d.wave;
  tone.duty = d.duty;
  tone.dutySweep = d.dutySweep;
  tone.slide = d.slide;
  tone.vibratoDepth = d.vibratoDepth;
  tone.vibratoRate = d.vibratoRate;
  tone.arpeggio = &d.arpeggio;
  tone.arpeggioStep = d.arpeggioStep;
  tone.arpeggioOnce = d.arpeggioOnce;
  tone.envelope = d.envelope;
  tone.volume = d.volume;
  tone.lowpass = d.lowpass;
  Noise noise(d.seed);
  // The release ends exactly at the end of the sound.
  const double gate = d.loop ? 2.0 * d.length : std::max(0.0, static_cast<double>(d.length) - d.envelope.release);
  renderTone(tone, d.frequency, gate, static_cast<int64_t>(out.size()), noise, out, 0, false);
  if (d.loop) out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(frames));
  removeDc(out, d.loop);
  if (!d.loop) fadeEnd(out);
  normalise(out, d.lufs);
  warnIfClipping(d.name, out);
  return out;
}

std::vector<float> Synth::renderMusic(const MusicDesc& d) {
  const double step = d.stepSeconds();
  const int64_t total = d.totalSteps();
  std::vector<float> out(static_cast<size_t>(framesFor(static_cast<double>(total) * step)));
  if (out.empty()) return out;
  for (size_t vi = 0; vi < d.voices.size(); ++vi) {
    const MusicVoice& voice = d.voices[vi];
    if (voice.steps <= 0) continue;
    Tone tone;
    tone.wave = voice.wave;
    tone.duty = voice.duty;
    tone.slide = voice.slide;
    tone.vibratoDepth = voice.vibratoDepth;
    tone.vibratoRate = voice.vibratoRate;
    tone.envelope = voice.envelope;
    tone.volume = voice.volume;
    Noise noise(voice.seed * 2654435761u + static_cast<uint32_t>(vi));
    const double transpose = std::exp2(voice.transpose / 12.0);
    // A short voice (a drum bar under a long tune) repeats until the piece ends.
    for (int64_t base = 0; base < total; base += voice.steps) {
      for (const MusicNote& n : voice.notes) {
        const int64_t start = base + n.step;
        if (start >= total) break;
        const double seconds = static_cast<double>(n.steps) * step;
        const double gate = seconds * std::clamp(voice.gate, 0.01f, 1.0f);
        const int64_t frames = framesFor(gate + voice.envelope.release);
        const int64_t at = std::llround(static_cast<double>(start) * step * kSampleRate);
        renderTone(tone, n.frequency * transpose, gate, frames, noise, out, at, d.loop);
      }
    }
  }
  removeDc(out, d.loop);
  if (!d.loop) fadeEnd(out);
  normalise(out, d.lufs);
  warnIfClipping(d.name, out);
  return out;
}

AudioClipRef Synth::sound(const SoundDesc& desc) {
  return AudioClip::fromFloat(desc.name, renderSound(desc));
}

AudioClipRef Synth::music(const MusicDesc& desc) {
  return AudioClip::fromFloat(desc.name, renderMusic(desc));
}

}  // namespace engine
