#pragma once
// A sound in memory: 16-bit PCM, mono or interleaved stereo, at its own sample rate. Its length is
// exact (frames / rate) and known without any sound device. Clips are shared and never change once
// made, so anyone may hold one; the mixer keeps only a weak link to what it derived from a clip.
//
// A deferred clip knows its length at once but makes its samples only when someone first asks for
// them (the sound device does, a silent run never does). Making them is thread-safe: a second asker
// waits for the first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // `pcm` holds frames × channels samples; channels is 1 or 2, the rate 8000..192000.
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels = 1, int sampleRate = kDefaultSampleRate);

  static AudioClipRef make(std::string name, std::vector<int16_t> pcm, int channels = 1,
                           int sampleRate = kDefaultSampleRate);
  // Samples made by `render` on first use; it must give `frames` mono frames (a shorter result is
  // padded with silence, a longer one cut).
  using Renderer = std::function<std::vector<int16_t>()>;
  AudioClip(std::string name, int64_t frames, Renderer render, int sampleRate = kDefaultSampleRate);
  static AudioClipRef deferred(std::string name, int64_t frames, Renderer render,
                               int sampleRate = kDefaultSampleRate);
  // From float samples in [-1, 1]; values outside are clipped.
  static AudioClipRef fromFloat(std::string name, const std::vector<float>& samples, int channels = 1,
                                int sampleRate = kDefaultSampleRate);
  // Float samples in [-1, 1] as 16-bit PCM; values outside are clipped.
  static std::vector<int16_t> toPcm(const std::vector<float>& samples);
  // From the bytes of a RIFF/WAVE file (PCM 8/16-bit or 32-bit float, mono or stereo). Null and a
  // reason in `error` for anything else or a damaged file.
  static AudioClipRef fromWav(std::string name, std::span<const uint8_t> bytes, std::string* error = nullptr);
  // This clip as a 16-bit PCM RIFF/WAVE file.
  std::vector<uint8_t> toWav() const;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Sample frames (samples per channel).
  int64_t frames() const { return frames_; }
  // Seconds: frames / sampleRate.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
  // The samples (made now for a deferred clip that has none yet).
  const std::vector<int16_t>& pcm() const;
  // The samples exist (always true but for a deferred clip not yet asked for them).
  bool rendered() const;
  // Unique per clip made in this process (the mixer's cache key).
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  mutable std::vector<int16_t> pcm_;
  mutable Renderer render_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{true};
  int channels_;
  int sampleRate_;
  int64_t frames_;
  uint64_t id_;
};

}  // namespace engine
