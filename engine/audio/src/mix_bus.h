#pragma once
// The mixing path every heard sound takes, shared by the SDL_mixer backend and the offline mix:
//
//   clip samples (float) -> channel gain (smoothed: fades instead of steps) -> sum of the channels
//   -> master bus (look-ahead peak limiter, ceiling -1 dBFS) -> the device
//
// and the rule for one clip started on several channels at once: a start within kSameClipSeconds
// of another start of the same clip is not heard a second time (two copies in phase only make the
// one sound 6 dB louder), and at most kMaxVoicesPerClip copies of one clip sound together (the
// oldest fades out quickly). Neither changes any voice's timing: that belongs to the audio system.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::detail {

constexpr int kMixRate = 44100;
// Volume changes, mutes and stops ramp over this long, so no step is ever heard as a tick.
constexpr float kFadeSeconds = 0.04f;
// The oldest copy of a clip that is played once too often goes this fast.
constexpr float kQuickFadeSeconds = 0.01f;
constexpr double kSameClipSeconds = 0.025;
constexpr int kMaxVoicesPerClip = 3;
// The limiter's ceiling: nothing leaves the mix louder than this (-1 dBFS).
constexpr float kCeiling = 0.891251f;
// Look-ahead of the limiter (3 ms): the whole mix is late by this much.
constexpr int kLookAhead = 132;
// Time for the limiter to give back 63% of a reduction.
constexpr float kReleaseSeconds = 0.08f;

// One channel's gain. The main thread sets targets; the mixing thread moves the applied gain
// towards them at a fixed rate and multiplies the channel's samples by it.
class ChannelGain {
 public:
  // A new sound on the channel: starts at `gain` at once (sounds carry their own attack).
  void reset(float gain);
  // Ramps to `gain` (full scale in `fadeSeconds`).
  void setTarget(float gain, float fadeSeconds = kFadeSeconds);
  // Ramps to silence; faded() tells when it got there.
  void fadeOut(float fadeSeconds = kFadeSeconds) { setTarget(0.0f, fadeSeconds); }
  bool faded() const { return faded_.load(std::memory_order_acquire); }
  bool fadingOut() const { return target_.load(std::memory_order_relaxed) == 0.0f; }
  // Mixing thread: applies the gain to `n` samples in place.
  void apply(float* samples, int n);

 private:
  std::atomic<float> target_{1.0f};
  std::atomic<float> step_{1.0f / (kFadeSeconds * kMixRate)};  // per sample
  std::atomic<bool> faded_{false};
  std::atomic<uint32_t> generation_{0};  // bumped by reset, so the mixing thread jumps to the target
  uint32_t seen_ = 0;
  float current_ = 1.0f;
};

// The post-mix stage: a look-ahead peak limiter. For every sample it knows the gain the loudest
// sample of the next kLookAhead needs, and glides to it over the look-ahead (a minimum held over
// the window, then averaged over it), so the output never passes the ceiling and the gain never
// jumps. Reductions are given back with an exponential release.
class MasterBus {
 public:
  MasterBus();
  // In place; the output is the input of kLookAhead samples before, limited.
  void process(float* samples, int n);
  // The deepest reduction since the last call, as a factor (1 = none).
  float takeMinGain();

 private:
  float processOne(float x);
  std::vector<float> delay_;     // the audio of the look-ahead
  std::vector<float> need_;      // gain each of those samples needs
  std::vector<float> held_;      // held minimum, for the average
  std::vector<uint32_t> dequeIdx_;
  std::vector<float> dequeVal_;  // increasing minima of need_ over the window
  size_t dqHead_ = 0, dqSize_ = 0;
  size_t pos_ = 0;
  uint64_t n_ = 0;
  double sum_ = 0;               // sum of held_ over the window
  float released_ = 1.0f;
  float releaseCoeff_;
  float minGain_ = 1.0f;
};

// Same-clip rule. `playing` lists the channels that sound now (not fading out) with their clip and
// start time; for a new start of `clip` at `now` it says whether to play it, and which channels to
// fade out quickly (the oldest beyond the cap).
struct Playing {
  uint64_t clip;
  double startedAt;
  int channel;
};
struct SameClipDecision {
  bool play = true;
  std::vector<int> fadeQuickly;
};
SameClipDecision decideSameClip(const std::vector<Playing>& playing, uint64_t clip, double now, bool loop);

// A clip as the mix reads it: mono float samples at kMixRate (stereo is averaged, other rates
// resampled linearly).
std::vector<float> mixSamples(const AudioClip& clip);

}  // namespace engine::detail
