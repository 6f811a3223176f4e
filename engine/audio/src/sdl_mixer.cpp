// The SDL_mixer backend: every voice plays on a mixer channel of its own, from float chunks made
// once per clip. The device is opened with float samples, so SDL_mixer sums the channels without
// clamping; each channel passes through its smoothed gain (a channel effect) and the sum through the
// master bus's limiter (the post-mix effect) before SDL converts it for the hardware. The offline
// mix (offline_mix.cpp) takes the same path without a device.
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

#include "engine/audio/src/mix_bus.h"
#include "engine/audio/src/mixer_backend.h"
#include "engine/core/log.h"

namespace engine::detail {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

class SdlMixer final : public MixerBackend {
 public:
  SdlMixer() : gains_(new ChannelGain[kMaxChannels]) {
    Mix_AllocateChannels(kFirstChannels);
    channels_.resize(kFirstChannels);
    Mix_SetPostMix(&SdlMixer::postMix, &bus_);
  }

  ~SdlMixer() override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return;  // SDL already shut down around us
    Mix_SetPostMix(nullptr, nullptr);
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
    // One clip started twice at once is heard once; too many copies make room.
    std::vector<Playing> playing;
    for (size_t i = 0; i < channels_.size(); ++i) {
      const Channel& c = channels_[i];
      if (c.clip && !c.fading) playing.push_back({c.clip->id(), c.startedAt, static_cast<int>(i)});
    }
    const SameClipDecision same = decideSameClip(playing, v.clip->id(), v.startedAt, v.loop);
    for (int ch : same.fadeQuickly) fadeOut(ch, kQuickFadeSeconds);
    if (!same.play) return;
    Cached& c = chunkFor(v.clip);
    if (c.data.empty()) return;
    const int ch = freeChannel();
    if (ch < 0) return;
    Channel& slot = channels_[static_cast<size_t>(ch)];
    const size_t offset = std::min(deviceOffset(*v.clip, v.position), c.data.size());
    Mix_Chunk* chunk = c.chunk;
    if (offset > 0) {
      if (v.loop) {
        // A loop that starts mid-clip: play the clip rotated, so that every repeat stays seamless.
        slot.buffer.assign(c.data.begin() + static_cast<std::ptrdiff_t>(offset), c.data.end());
        slot.buffer.insert(slot.buffer.end(), c.data.begin(), c.data.begin() + static_cast<std::ptrdiff_t>(offset));
        slot.temp = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot.buffer.data()),
                                      static_cast<Uint32>(slot.buffer.size() * sizeof(float)));
      } else {
        slot.temp = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.data.data() + offset),
                                      static_cast<Uint32>((c.data.size() - offset) * sizeof(float)));
      }
      chunk = slot.temp;
    }
    if (!chunk) {
      warnOnce(std::string("[audio] cannot make a sound chunk: ") + Mix_GetError());
      release(ch);
      return;
    }
    Mix_Volume(ch, MIX_MAX_VOLUME);
    gains_[ch].reset(std::clamp(gain, 0.0f, 1.0f));
    Mix_RegisterEffect(ch, &SdlMixer::channelEffect, nullptr, &gains_[ch]);
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) {
      warnOnce(std::string("[audio] cannot play on the mixer: ") + Mix_GetError());
      Mix_UnregisterAllEffects(ch);
      release(ch);
      return;
    }
    slot.voice = v.id;
    slot.startedAt = v.startedAt;
    slot.clip = v.clip;  // keeps the PCM alive while the device reads it
    slot.paused = v.paused;
    if (v.paused || suspended_) Mix_Pause(ch);
    v.channel = ch;
  }

  // Fades out, then the channel is let go (poll).
  void stop(Voice& v) override {
    if (own(v)) fadeOut(v.channel, kFadeSeconds);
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
    if (own(v)) gains_[v.channel].setTarget(std::clamp(gain, 0.0f, 1.0f));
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
      const Channel& slot = channels_[i];
      const bool quiet = !Mix_Playing(static_cast<int>(i));
      if ((slot.draining && quiet) || (slot.fading && (quiet || gains_[i].faded()))) release(static_cast<int>(i));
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
    std::vector<float> data;  // mono float at the device rate
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    uint64_t voice = 0;
    bool draining = false;  // ended by the clock; may finish what the device still has queued
    bool fading = false;    // stopped; goes once its fade is done
    bool paused = false;
    double startedAt = 0;
    AudioClipRef clip;
    Mix_Chunk* temp = nullptr;  // a chunk over part of the clip (after a seek)
    std::vector<float> buffer;
  };

  static void channelEffect(int, void* stream, int len, void* gain) {
    static_cast<ChannelGain*>(gain)->apply(static_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
  }
  static void postMix(void* bus, Uint8* stream, int len) {
    static_cast<MasterBus*>(bus)->process(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
  }

  void fadeOut(int ch, float seconds) {
    Channel& slot = channels_[static_cast<size_t>(ch)];
    slot.voice = 0;  // its voice no longer owns it
    slot.fading = true;
    if (slot.paused || suspended_) {
      release(ch);  // a paused channel would never get through its fade
    } else {
      gains_[ch].fadeOut(seconds);
    }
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
    Mix_HaltChannel(ch);
    slot.clip.reset();
    slot.voice = 0;
    slot.draining = false;
    slot.fading = false;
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

  // Mono float at the device rate, made once per clip.
  Cached& chunkFor(const AudioClipRef& ref) {
    const AudioClip& clip = *ref;
    auto it = cache_.find(clip.id());
    if (it != cache_.end()) return it->second;
    Cached c;
    c.clip = ref;  // weak: tells poll() when nobody holds the clip any more
    c.data = mixSamples(clip);
    if (!c.data.empty()) {
      c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.data.data()),
                                  static_cast<Uint32>(c.data.size() * sizeof(float)));
    }
    return cache_.emplace(clip.id(), std::move(c)).first->second;
  }

  void warnOnce(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    Log::warning(line);
  }

  std::unordered_map<uint64_t, Cached> cache_;
  std::vector<Channel> channels_;
  std::unique_ptr<ChannelGain[]> gains_;  // by channel; fixed addresses for the mixing thread
  MasterBus bus_;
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
  // Float, and no changes allowed: SDL_mixer sums without clamping (the limiter does that job), and
  // SDL converts the limited mix to whatever the hardware wants.
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_F32SYS, 1, 1024, nullptr, 0) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlMixer>();
}

}  // namespace engine::detail
