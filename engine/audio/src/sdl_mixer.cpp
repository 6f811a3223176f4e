// The SDL_mixer backend: every voice plays on a mixer channel of its own, from chunks made straight
// from the clips' PCM (mono 16-bit at the device rate needs no copy at all).
//
// Channels are assigned here, never by SDL_mixer (-1): a voice that ended by our clock may still
// have a few milliseconds queued in the device, so its channel is only reused once SDL_mixer says
// it is quiet. That way stopping a voice can never cut another sound that took over its channel.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/src/mixer_backend.h"
#include "engine/core/log.h"

namespace engine::detail {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

class SdlMixer final : public MixerBackend {
 public:
  SdlMixer() {
    Mix_AllocateChannels(kFirstChannels);
    channels_.resize(kFirstChannels);
  }

  ~SdlMixer() override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return;  // SDL already shut down around us
    Mix_HaltChannel(-1);
    for (size_t i = 0; i < channels_.size(); ++i) release(static_cast<int>(i));
    for (auto& [id, c] : cache_) Mix_FreeChunk(c.chunk);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  AudioBackend kind() const override { return AudioBackend::Sdl; }

  void start(Voice& v, float gain) override {
    stop(v);
    if (!v.clip || v.position >= v.clip->frames()) return;
    Cached& c = chunkFor(v.clip);
    if (c.samples == 0) return;
    const int ch = freeChannel();
    if (ch < 0) return;
    Channel& slot = channels_[static_cast<size_t>(ch)];
    const size_t offset = std::min(deviceOffset(*v.clip, v.position), c.samples);
    Mix_Chunk* chunk = c.chunk;
    if (offset > 0) {
      if (v.loop) {
        // A loop that starts mid-clip: play the clip rotated, so that every repeat stays seamless.
        slot.buffer.assign(c.data + offset, c.data + c.samples);
        slot.buffer.insert(slot.buffer.end(), c.data, c.data + offset);
        slot.temp = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot.buffer.data()),
                                      static_cast<Uint32>(slot.buffer.size() * 2));
      } else {
        slot.temp = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(c.data + offset)),
                                      static_cast<Uint32>((c.samples - offset) * 2));
      }
      chunk = slot.temp;
    }
    if (!chunk) {
      warnOnce(std::string("[audio] cannot make a sound chunk: ") + Mix_GetError());
      release(ch);
      return;
    }
    Mix_Volume(ch, volumeOf(gain));
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) {
      warnOnce(std::string("[audio] cannot play on the mixer: ") + Mix_GetError());
      release(ch);
      return;
    }
    slot.voice = v.id;
    slot.clip = v.clip;  // keeps the PCM alive while the device reads it
    slot.paused = v.paused;
    if (v.paused || suspended_) Mix_Pause(ch);
    v.channel = ch;
  }

  void stop(Voice& v) override {
    if (own(v)) {
      Mix_HaltChannel(v.channel);
      release(v.channel);
    }
    v.channel = -1;
  }

  void finished(Voice& v) override {
    if (Channel* slot = own(v)) {
      slot->voice = 0;
      slot->draining = true;
    }
    v.channel = -1;
  }

  void setPaused(Voice& v, bool paused) override {
    if (Channel* slot = own(v)) {
      slot->paused = paused;
      if (paused) {
        Mix_Pause(v.channel);
      } else if (!suspended_) {
        Mix_Resume(v.channel);
      }
    }
  }

  void setGain(Voice& v, float gain) override {
    if (own(v)) Mix_Volume(v.channel, volumeOf(gain));
  }

  void setSuspended(bool suspended) override {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    for (size_t i = 0; i < channels_.size(); ++i) {
      const Channel& slot = channels_[i];
      if (!slot.clip) continue;
      if (suspended) {
        Mix_Pause(static_cast<int>(i));
      } else if (!slot.paused) {
        Mix_Resume(static_cast<int>(i));
      }
    }
  }

  void poll() override {
    for (size_t i = 0; i < channels_.size(); ++i) {
      if (channels_[i].draining && !Mix_Playing(static_cast<int>(i))) release(static_cast<int>(i));
    }
    // Chunks of clips nobody holds any more (a playing channel holds its clip).
    if (++pollCount_ % 120 == 0) {
      for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.clip.expired()) {
          Mix_FreeChunk(it->second.chunk);
          it = cache_.erase(it);
        } else {
          ++it;
        }
      }
    }
  }

 private:
  struct Cached {
    std::weak_ptr<const AudioClip> clip;
    std::vector<int16_t> converted;  // empty when the clip's own PCM fits the device
    const int16_t* data = nullptr;
    size_t samples = 0;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    uint64_t voice = 0;
    bool draining = false;
    bool paused = false;
    AudioClipRef clip;
    Mix_Chunk* temp = nullptr;  // a chunk over part of the clip (after a seek)
    std::vector<int16_t> buffer;
  };

  static int volumeOf(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  static size_t deviceOffset(const AudioClip& clip, int64_t frame) {
    if (clip.sampleRate() == kDeviceRate) return static_cast<size_t>(frame);
    return static_cast<size_t>(static_cast<double>(frame) * kDeviceRate / clip.sampleRate());
  }

  Channel* own(const Voice& v) {
    if (v.channel < 0 || static_cast<size_t>(v.channel) >= channels_.size()) return nullptr;
    Channel& slot = channels_[static_cast<size_t>(v.channel)];
    return slot.voice == v.id ? &slot : nullptr;
  }

  void release(int ch) {
    Channel& slot = channels_[static_cast<size_t>(ch)];
    if (slot.temp) {
      Mix_HaltChannel(ch);  // Mix_FreeChunk halts every channel still on the chunk; be explicit
      Mix_FreeChunk(slot.temp);
      slot.temp = nullptr;
    }
    slot.buffer.clear();
    slot.buffer.shrink_to_fit();
    slot.clip.reset();
    slot.voice = 0;
    slot.draining = false;
    slot.paused = false;
  }

  int freeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
      if (!channels_[i].clip && !channels_[i].voice) return static_cast<int>(i);
    }
    if (channels_.size() >= static_cast<size_t>(kMaxChannels)) {
      warnOnce("[audio] every mixer channel is busy; a sound is not heard");
      return -1;
    }
    const size_t first = channels_.size();
    const int n = Mix_AllocateChannels(static_cast<int>(first * 2));
    channels_.resize(static_cast<size_t>(std::max(n, 0)));
    return channels_.size() > first ? static_cast<int>(first) : -1;
  }

  // Mono 16-bit at the device rate, made once per clip.
  Cached& chunkFor(const AudioClipRef& ref) {
    const AudioClip& clip = *ref;
    auto it = cache_.find(clip.id());
    if (it != cache_.end()) return it->second;
    Cached c;
    c.clip = ref;  // weak: tells poll() when the clip, and so the PCM the chunk reads, is gone
    const auto& pcm = clip.pcm();
    if (clip.channels() == 1 && clip.sampleRate() == kDeviceRate) {
      c.data = pcm.data();
      c.samples = pcm.size();
    } else {
      c.converted = convert(clip);
      c.data = c.converted.data();
      c.samples = c.converted.size();
    }
    if (c.samples > 0) {
      c.chunk =
          Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(c.data)), static_cast<Uint32>(c.samples * 2));
    }
    return cache_.emplace(clip.id(), std::move(c)).first->second;
  }

  static std::vector<int16_t> convert(const AudioClip& clip) {
    const auto& pcm = clip.pcm();
    const int chans = clip.channels();
    const int64_t frames = clip.frames();
    auto mono = [&](int64_t f) -> float {
      if (chans == 1) return pcm[static_cast<size_t>(f)];
      return 0.5f * (static_cast<float>(pcm[static_cast<size_t>(2 * f)]) + pcm[static_cast<size_t>(2 * f + 1)]);
    };
    const double ratio = static_cast<double>(clip.sampleRate()) / kDeviceRate;
    const auto outFrames = static_cast<int64_t>(std::llround(static_cast<double>(frames) / ratio));
    std::vector<int16_t> out(static_cast<size_t>(std::max<int64_t>(outFrames, 0)));
    for (int64_t i = 0; i < outFrames; ++i) {
      const double src = static_cast<double>(i) * ratio;
      const int64_t a = std::min<int64_t>(static_cast<int64_t>(src), frames - 1);
      const int64_t b = std::min<int64_t>(a + 1, frames - 1);
      const float t = static_cast<float>(src - static_cast<double>(a));
      const float v = mono(a) + (mono(b) - mono(a)) * t;
      out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
  }

  void warnOnce(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    Log::warning(line);
  }

  std::unordered_map<uint64_t, Cached> cache_;
  std::vector<Channel> channels_;
  bool suspended_ = false;
  bool warned_ = false;
  uint64_t pollCount_ = 0;
};

}  // namespace

std::unique_ptr<MixerBackend> openSdlMixer(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // No changes allowed: SDL converts to whatever the hardware wants, and our chunks stay simple.
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlMixer>();
}

}  // namespace engine::detail
