// The offline mixer: the SDL backend's channel handling and the shared mixing path, with the sum
// done here.

#include "engine/audio/offline_mix.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_system.h"
#include "engine/audio/src/mix_bus.h"
#include "engine/audio/src/mixer_backend.h"

namespace engine {
namespace detail {
namespace {

constexpr int kBlock = 256;

// A voice and its channel refer to each other, by index and by id, and the voice controls the
// channel only while both agree. A channel that lost its voice keeps sounding until its data or
// its fade runs out.
class OfflineMixer final : public MixerBackend {
 public:
  AudioBackend kind() const override { return AudioBackend::Offline; }

  void start(Voice& v, float gain) override {
    // On a restart, the old copy fades on its own channel while the new one begins on another.
    // Being marked as fading also keeps it out of the list below, so a voice cannot be suppressed
    // by its own previous copy.
    stop(v);
    if (!v.clip || v.position >= v.clip->frames()) return;
    std::vector<Playing> playing;
    for (size_t i = 0; i < channels_.size(); ++i) {
      const Channel& c = *channels_[i];
      if (c.data && !c.fading) playing.push_back({c.clipId, c.startedAt, static_cast<int>(i)});
    }
    const SameClipDecision same = decideSameClip(playing, v.clip->id(), v.startedAt, v.loop);
    for (int ch : same.fadeQuickly) fadeOut(ch, kQuickFadeSeconds);
    if (!same.play) return;
    auto& data = cache_[v.clip->id()];
    // Converted on the first start of a clip; later starts share the same samples.
    if (!data) data = std::make_shared<std::vector<float>>(mixSamples(*v.clip));
    if (data->empty()) return;
    const int ch = freeChannel();
    Channel& c = *channels_[static_cast<size_t>(ch)];
    c.voice = v.id;
    c.clipId = v.clip->id();
    c.startedAt = v.startedAt;
    c.data = data;
    c.loop = v.loop;
    c.paused = v.paused;
    // Converts clip frames to mix samples: frame 11025 of a 22050 Hz clip is sample 22050. The
    // limit matters because the converted length is rounded.
    c.pos = std::min(static_cast<size_t>(static_cast<double>(v.position) * kMixRate / v.clip->sampleRate()),
                     data->size());
    c.gain.reset(std::clamp(gain, 0.0f, 1.0f));
    v.channel = ch;
  }

  void stop(Voice& v) override {
    if (own(v)) fadeOut(v.channel, kFadeSeconds);
    v.channel = -1;
  }
  void finished(Voice& v) override {
    if (Channel* c = own(v)) c->voice = 0;  // plays out what it has, like a device
    v.channel = -1;
  }
  void setPaused(Voice& v, bool paused) override {
    if (Channel* c = own(v)) c->paused = paused;
  }
  void setGain(Voice& v, float gain) override {
    if (Channel* c = own(v)) c->gain.setTarget(std::clamp(gain, 0.0f, 1.0f));
  }
  void setSuspended(bool suspended) override { suspended_ = suspended; }
  void poll() override {
    for (auto& c : channels_) {
      if (c->fading && c->gain.faded()) release(*c);
    }
  }

  // Successive calls continue one stream: channel positions and the limiter's delay carry over. A
  // negative count gives an empty result.
  std::vector<float> render(int64_t frames) {
    std::vector<float> out(static_cast<size_t>(std::max<int64_t>(frames, 0)), 0.0f);
    std::vector<float> block(kBlock);
    for (size_t at = 0; at < out.size(); at += kBlock) {
      const int n = static_cast<int>(std::min<size_t>(kBlock, out.size() - at));
      float* mix = out.data() + at;
      // While suspended, channels keep their positions, but the bus still runs and plays out what
      // its delay holds.
      if (!suspended_) {
        for (auto& cp : channels_) {
          Channel& c = *cp;
          if (!c.data || c.paused) continue;
          const std::vector<float>& d = *c.data;
          int filled = 0;
          // A short loop can wrap several times in a block: 100 samples fill 256 as 100 + 100 +
          // 56. A one-shot ends the loop at its last sample, and the rest is zeroed because the
          // block still holds the previous channel's audio.
          while (filled < n && c.pos < d.size()) {
            const size_t take = std::min<size_t>(static_cast<size_t>(n - filled), d.size() - c.pos);
            std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(c.pos), take, block.begin() + filled);
            filled += static_cast<int>(take);
            c.pos += take;
            if (c.pos >= d.size() && c.loop) c.pos = 0;
          }
          std::fill(block.begin() + filled, block.begin() + n, 0.0f);
          c.gain.apply(block.data(), n);
          for (int i = 0; i < n; ++i) mix[i] += block[static_cast<size_t>(i)];
          // Only after mixing, so the final partial block is heard.
          if (c.pos >= d.size() && !c.loop) release(c);
        }
      }
      bus_.process(mix, n);
      // Checked after each block, so a channel whose fade just ended is not mixed again.
      poll();
    }
    return out;
  }

  float takeMinGain() { return bus_.takeMinGain(); }

 private:
  struct Channel {
    uint64_t voice = 0;
    uint64_t clipId = 0;
    double startedAt = 0;
    // Null marks the channel as free.
    std::shared_ptr<const std::vector<float>> data;
    size_t pos = 0;
    bool loop = false;
    bool paused = false;
    bool fading = false;
    ChannelGain gain;
  };

  Channel* own(const Voice& v) {
    if (v.channel < 0 || static_cast<size_t>(v.channel) >= channels_.size()) return nullptr;
    Channel& c = *channels_[static_cast<size_t>(v.channel)];
    // The index alone is not enough: a voice faded out by the same-clip rule still holds its old
    // channel number, and the channel may since have gone to another sound.
    return c.voice == v.id ? &c : nullptr;
  }
  void fadeOut(int ch, float seconds) {
    Channel& c = *channels_[static_cast<size_t>(ch)];
    c.voice = 0;
    c.fading = true;
    // render() skips these channels, so their gain would never reach zero; they are let go at
    // once.
    if (c.paused || suspended_) {
      release(c);
    } else {
      c.gain.fadeOut(seconds);
    }
  }
  // Leaves the gain, position and loop flag alone because start() sets them before the channel is
  // used again.
  static void release(Channel& c) {
    c.data.reset();
    c.voice = 0;
    c.fading = false;
    c.paused = false;
  }
  int freeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
      // Goes by data, not by voice, so a channel that is fading or playing out is not taken over.
      if (!channels_[i]->data) return static_cast<int>(i);
    }
    channels_.push_back(std::make_unique<Channel>());
    return static_cast<int>(channels_.size() - 1);
  }

  // Held by pointer because ChannelGain contains atomics and cannot be moved when the vector
  // grows.
  std::vector<std::unique_ptr<Channel>> channels_;
  std::unordered_map<uint64_t, std::shared_ptr<const std::vector<float>>> cache_;
  MasterBus bus_;
  bool suspended_ = false;
};

OfflineMixer* g_offline = nullptr;

}  // namespace
}  // namespace detail

void OfflineMix::begin() {
  auto mixer = std::make_unique<detail::OfflineMixer>();
  // Taken before the move, which empties mixer. The pointer does not own the object; ownership
  // goes to replaceBackend().
  detail::OfflineMixer* raw = mixer.get();
  detail::replaceBackend(std::move(mixer));
  detail::g_offline = raw;
}

std::vector<float> OfflineMix::render(int64_t frames) {
  // The pointer alone does not show that the offline mixer is still the one installed.
  if (!detail::g_offline || AudioSystem::backend() != AudioBackend::Offline) return {};
  std::vector<float> out = detail::g_offline->render(frames);
  // The clock advances after rendering and by the same span, 441 frames being 0.01 s, so voices
  // end only once their audio for that span has been mixed.
  AudioSystem::update(static_cast<float>(static_cast<double>(frames) / detail::kMixRate));
  return out;
}

void OfflineMix::end() {
  // Cleared first, so the pointer is not left behind when the backend is replaced.
  detail::g_offline = nullptr;
  detail::replaceBackend(nullptr);
}

float OfflineMix::limiterMinGain() {
  return detail::g_offline ? detail::g_offline->takeMinGain() : 1.0f;
}

}  // namespace engine
