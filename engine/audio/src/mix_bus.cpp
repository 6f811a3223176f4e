/*
 * Does the arithmetic of the mix: ramps a channel's gain, limits the summed signal, decides what
 * happens to repeated clips and converts clips to mix samples. ChannelGain's setters write only
 * atomics, while seen_ and current_ are touched only in apply(). MasterBus works sample by sample
 * and keeps its state between calls, so the block size does not change its output.
 */
#include "engine/audio/src/mix_bus.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void ChannelGain::reset(float gain) {
  target_.store(gain, std::memory_order_relaxed);
  // Clears the mark of an earlier fade; otherwise a reused channel could be taken for faded out
  // and released at once.
  faded_.store(false, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
}

void ChannelGain::setTarget(float gain, float fadeSeconds) {
  // The step is sized for a full-scale move: 0.04 s is 1764 samples, so going from 0.5 to 0 takes
  // only 882. The 1 ms floor prevents a division by zero.
  step_.store(1.0f / (std::max(fadeSeconds, 0.001f) * kMixRate), std::memory_order_relaxed);
  faded_.store(false, std::memory_order_relaxed);
  // Stored last with release order, so a mixing thread that reads this target also sees its step.
  target_.store(gain, std::memory_order_release);
}

void ChannelGain::apply(float* samples, int n) {
  // The generation first: a reset stores its target before it bumps the generation.
  const uint32_t generation = generation_.load(std::memory_order_acquire);
  const float target = target_.load(std::memory_order_acquire);
  // A new generation means a new sound, so the gain jumps to the target instead of ramping from
  // where the previous sound left it.
  if (generation != seen_) {
    seen_ = generation;
    current_ = target;
  }
  const float step = step_.load(std::memory_order_relaxed);
  float g = current_;
  for (int i = 0; i < n; ++i) {
    if (g < target) {
      // Clamping to the target prevents overshoot and lands on it exactly, which the comparison
      // with 0 after the loop relies on.
      g = std::min(target, g + step);
    } else if (g > target) {
      g = std::max(target, g - step);
    }
    samples[i] *= g;
  }
  current_ = g;
  if (target == 0.0f && g == 0.0f) faded_.store(true, std::memory_order_release);
}

// The starting state is silence at unity gain: sum_ has to equal the total of held_, which is
// kLookAhead ones. The first 132 output samples are the zeros in delay_.
MasterBus::MasterBus()
    : delay_(kLookAhead, 0.0f),
      need_(kLookAhead + 1, 1.0f),
      held_(kLookAhead, 1.0f),
      dequeIdx_(kLookAhead + 2, 0),
      dequeVal_(kLookAhead + 2, 1.0f),
      sum_(kLookAhead),
      releaseCoeff_(1.0f - std::exp(-1.0f / (kReleaseSeconds * kMixRate))) {}

float MasterBus::processOne(float x) {
  // The window covers 133 samples and the newest is pushed before the oldest is evicted, hence
  // room for kLookAhead + 2 entries.
  const size_t cap = dequeIdx_.size();
  const float ax = std::fabs(x);
  // A peak of 1.782502 needs a gain of 0.5; anything at or below the ceiling needs none.
  const float need = ax > kCeiling ? kCeiling / ax : 1.0f;
  // Sliding minimum of the needs of the last kLookAhead + 1 samples (an increasing deque).
  while (dqSize_ > 0 && dequeVal_[(dqHead_ + dqSize_ - 1) % cap] >= need) --dqSize_;
  dequeIdx_[(dqHead_ + dqSize_) % cap] = static_cast<uint32_t>(n_);
  dequeVal_[(dqHead_ + dqSize_) % cap] = need;
  ++dqSize_;
  while (n_ - dequeIdx_[dqHead_] > static_cast<uint64_t>(kLookAhead)) {
    dqHead_ = (dqHead_ + 1) % cap;
    --dqSize_;
  }
  const float windowMin = dequeVal_[dqHead_];
  // Instant attack to the window's minimum, exponential release back towards 1.
  released_ = std::min(windowMin, released_ + (1.0f - released_) * releaseCoeff_);
  // Average over the look-ahead: never above the need of the sample that leaves now.
  const size_t slot = pos_;
  // Swaps the oldest held value for the newest. Each of the 132 values averaged comes from a
  // window that still contained the departing sample, which is why the window is one longer than
  // the delay.
  sum_ += static_cast<double>(released_) - held_[slot];
  held_[slot] = released_;
  const float gain = std::min(1.0f, static_cast<float>(sum_ / kLookAhead));
  // Read before the slot is overwritten: it holds the input from kLookAhead samples ago.
  const float out = delay_[slot] * gain;
  delay_[slot] = x;
  pos_ = (pos_ + 1) % static_cast<size_t>(kLookAhead);
  ++n_;
  // Rounding of the running sum must not let a sample through: the ceiling is below full scale.
  minGain_ = std::min(minGain_, gain);
  return std::clamp(out, -kCeiling, kCeiling);
}

void MasterBus::process(float* samples, int n) {
  // A NaN would pass through the limiter, and an infinity would pull the gain to 0 and mute what
  // surrounds it, so both become silence.
  for (int i = 0; i < n; ++i) samples[i] = processOne(std::isfinite(samples[i]) ? samples[i] : 0.0f);
}

float MasterBus::takeMinGain() {
  const float g = minGain_;
  minGain_ = 1.0f;
  return g;
}

SameClipDecision decideSameClip(const std::vector<Playing>& playing, uint64_t clip, double now, bool loop) {
  SameClipDecision d;
  if (loop) return d;
  std::vector<Playing> same;
  for (const Playing& p : playing) {
    if (p.clip != clip) continue;
    // A copy started at 1.000 s suppresses a start at 1.020 s, and nothing is faded in that case.
    // Loops returned earlier and skip this rule.
    if (now - p.startedAt < kSameClipSeconds) {
      d.play = false;  // the copy already sounding stands for this one
      return d;
    }
    same.push_back(p);
  }
  if (static_cast<int>(same.size()) >= kMaxVoicesPerClip) {
    std::sort(same.begin(), same.end(), [](const Playing& a, const Playing& b) { return a.startedAt < b.startedAt; });
    // Leaves room for the new copy: with 3 already sounding, 1 is dropped, and with 5, 3 are.
    const size_t drop = same.size() - static_cast<size_t>(kMaxVoicesPerClip - 1);
    for (size_t i = 0; i < drop; ++i) d.fadeQuickly.push_back(same[i].channel);
  }
  return d;
}

std::vector<float> mixSamples(const AudioClip& clip) {
  const auto& pcm = clip.pcm();
  const int chans = clip.channels();
  const int64_t frames = clip.frames();
  constexpr float kScale = 1.0f / 32768.0f;
  auto mono = [&](int64_t f) -> float {
    if (chans == 1) return pcm[static_cast<size_t>(f)] * kScale;
    return 0.5f * kScale * (static_cast<float>(pcm[static_cast<size_t>(2 * f)]) + pcm[static_cast<size_t>(2 * f + 1)]);
  };
  if (clip.sampleRate() == kMixRate) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) out[static_cast<size_t>(i)] = mono(i);
    return out;
  }
  const double ratio = static_cast<double>(clip.sampleRate()) / kMixRate;
  const auto outFrames = static_cast<int64_t>(std::llround(static_cast<double>(frames) / ratio));
  std::vector<float> out(static_cast<size_t>(std::max<int64_t>(outFrames, 0)));
  for (int64_t i = 0; i < outFrames && frames > 0; ++i) {
    const double src = static_cast<double>(i) * ratio;
    // Both neighbours are held to the last frame. Four frames at 22050 Hz become 8 samples; sample
    // 3 reads position 1.5, halfway between frames 1 and 2, while sample 7 reads 3.5 and repeats
    // frame 3.
    const int64_t a = std::min<int64_t>(static_cast<int64_t>(src), frames - 1);
    const int64_t b = std::min<int64_t>(a + 1, frames - 1);
    const auto t = static_cast<float>(src - static_cast<double>(a));
    out[static_cast<size_t>(i)] = mono(a) + (mono(b) - mono(a)) * t;
  }
  return out;
}

}  // namespace engine::detail
