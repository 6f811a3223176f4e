/*
 * Turns a run of samples into level figures: peak, RMS, DC offset, a count of samples over full
 * scale, and gated loudness, both direct and after a high-pass. measure() drives the rest, handing
 * the samples to lufs() twice. Filters are built inside each call, so no history carries from one
 * call to the next. Levels too low to express come out as -120.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.141592653589793;

// Braced initialisation fills the five coefficients in declaration order and leaves the history at
// zero, so reordering these fields breaks both designs below. The history belongs to one signal:
// use a new instance per pass.
struct Biquad {
  double b0, b1, b2, a1, a2;  // normalised by a0
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Biquad highShelf(double f0, double gainDb, double q, int rate) {
  // Dividing by 40 makes a the square root of the shelf's amplitude gain: 4 dB gives a = 1.259,
  // and the highs are raised by a * a = 1.585.
  const double a = std::pow(10.0, gainDb / 40.0);
  const double w0 = 2 * kPi * f0 / rate;
  const double alpha = std::sin(w0) / (2 * q);
  const double c = std::cos(w0);
  const double sa = 2 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * c + sa;
  return {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
          a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - sa) / a0};
}

Biquad highPassFilter(double f0, double q, int rate) {
  const double w0 = 2 * kPi * f0 / rate;
  const double alpha = std::sin(w0) / (2 * q);
  const double c = std::cos(w0);
  const double a0 = 1 + alpha;
  // The three b terms add up to zero, so a constant offset is removed completely once the filter
  // settles.
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

double Loudness::toDb(double amplitude) {
  // 1e-6 is exactly -120 dB, so the floor joins the curve without a jump and log10 never sees
  // zero.
  return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0;
}

std::vector<float> Loudness::highPass(const std::vector<float>& samples, double hz, int rate) {
  Biquad f = highPassFilter(hz, 0.7071067811865476, rate);
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(f.step(samples[i]));
  return out;
}

double Loudness::lufs(const std::vector<float>& samples, int rate) {
  if (samples.empty()) return -120;
  Biquad shelf = highShelf(1681.974450955533, 3.999843853973347, 0.7071752369554196, rate);
  Biquad rlb = highPassFilter(38.13547087602444, 0.5003270373238773, rate);
  std::vector<double> sq(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double k = rlb.step(shelf.step(samples[i]));
    sq[i] = k * k;
  }
  // Prefix sums give each block's mean square at once.
  std::vector<double> prefix(sq.size() + 1, 0.0);
  for (size_t i = 0; i < sq.size(); ++i) prefix[i + 1] = prefix[i] + sq[i];
  // At 48000 Hz a block is 19200 samples and the hop 4800, so one second gives 7 overlapping
  // blocks. Shorter input becomes a single block of its own length. The hop is at least 1, or the
  // loop below would not advance.
  const size_t block = std::min(sq.size(), static_cast<size_t>(0.4 * rate));
  const size_t hop = std::max<size_t>(1, block / 4);
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= sq.size(); at += hop) blocks.push_back((prefix[at + block] - prefix[at]) / block);
  auto loudnessOf = [](double ms) { return ms > 0 ? -0.691 + 10.0 * std::log10(ms) : -120.0; };
  // Averages the mean squares, not their decibel values; 0 means that no block passed the gate.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks) {
      if (loudnessOf(b) > gate) {
        sum += b;
        ++n;
      }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0) return -120;
  // The second gate follows the programme: if the first pass averages -20, only blocks above -30
  // count.
  return loudnessOf(gatedMean(loudnessOf(ungated) - 10.0));
}

LoudnessFigures Loudness::measure(const std::vector<float>& samples, int rate) {
  LoudnessFigures f;
  if (samples.empty()) return f;
  double peak = 0, sum = 0, sumSq = 0;
  for (float s : samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(s)));
    sum += s;
    sumSq += static_cast<double>(s) * s;
    // Adds one for each sample beyond full scale; exactly 1.0 does not count.
    f.over += std::fabs(s) > 1.0f;
  }
  const auto n = static_cast<double>(samples.size());
  f.peakDb = toDb(peak);
  f.rmsDb = toDb(std::sqrt(sumSq / n));
  f.dc = sum / n;
  f.lufs = lufs(samples, rate);
  f.phoneLufs = lufs(highPass(samples, kPhoneHighPassHz, rate), rate);
  f.firstSample = samples.front();
  f.lastSample = samples.back();
  return f;
}

}  // namespace engine
