#pragma once
// A sound in memory: 16-bit PCM, mono or interleaved stereo, at its own sample rate. Its length is
// exact (frames / rate) and known without any sound device. Clips are shared and never change once
// made, so anyone may hold one; the mixer keeps only a weak link to what it derived from a clip.

#include <cstdint>
#include <memory>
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
  // From float samples in [-1, 1]; values outside are clipped.
  static AudioClipRef fromFloat(std::string name, const std::vector<float>& samples, int channels = 1,
                                int sampleRate = kDefaultSampleRate);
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
  const std::vector<int16_t>& pcm() const { return pcm_; }
  // Unique per clip made in this process (the mixer's cache key).
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  std::vector<int16_t> pcm_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  uint64_t id_;
};

}  // namespace engine
