// Voices and their timing, shared by both backends.

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/src/mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

using detail::Voice;

// Process-wide state behind the static calls of AudioSystem and AudioListener. The backend pointer
// is never left empty: it starts as a null mixer and is only ever swapped for another mixer, so
// callers use it unchecked.
struct AudioState {
  std::unique_ptr<detail::MixerBackend> backend = std::make_unique<detail::NullMixer>();
  std::vector<Voice> voices;  // in start order
  uint64_t nextId = 1;
  double clock = 0;  // real seconds the voices have advanced
  float listener = 1.0f;
  // Indexed by AudioGroup's value: effects 0, music 1.
  float groups[2] = {1.0f, 1.0f};
  bool suspended = false;
};

AudioState& state() {
  static AudioState s;
  return s;
}

// Skips voices marked ended but not yet erased, so they already count as gone. The pointer is into
// the vector and holds only until a voice is added or erased.
Voice* find(AudioSystem::VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : state().voices) {
    if (v.id == id && !v.ended) return &v;
  }
  return nullptr;
}

// Mute leaves the stored volume alone, so unmuting restores it. Volume 0.5, listener 0.8 and group
// 0.5 give 0.2.
float gainOf(const Voice& v) {
  return v.mute ? 0.0f : v.volume * state().listener * state().groups[static_cast<size_t>(v.group)];
}

void perFrameHook() {
  AudioSystem::update(Time::unscaledDeltaTime());
}

}  // namespace

void AudioListener::setVolume(float volume) {
  AudioState& s = state();
  s.listener = std::clamp(volume, 0.0f, 1.0f);
  for (Voice& v : s.voices) s.backend->setGain(v, gainOf(v));
}

float AudioListener::volume() {
  return state().listener;
}

void AudioSystem::install(Engine& engine, bool headless) {
  AudioState& s = state();
  // Voices end first, while the backend that plays them is still in place; with none left, the
  // clock can go back to 0.
  stopAll();
  s.clock = 0;
  s.suspended = false;
  s.backend->setSuspended(false);
  if (headless) {
    if (s.backend->kind() != AudioBackend::Null) {
      s.backend = std::make_unique<detail::NullMixer>();
    }
    Log::info("[audio] headless: the null mixer keeps time, nothing is heard");
  } else if (s.backend->kind() != AudioBackend::Sdl) {
    std::string why;
    if (auto sdl = detail::openSdlMixer(why)) {
      s.backend = std::move(sdl);
      Log::info("[audio] SDL_mixer, 44100 Hz mono");
    } else {
      Log::warning("[audio] no sound device (" + why + "); using the null mixer");
    }
  }
  auto& hooks = engine.hooks().perFrame;
  for (const auto& f : hooks) {
    // A second install on the same engine must not add the hook again, or voices would advance
    // twice per frame.
    if (auto* fn = f.target<void (*)()>(); fn && *fn == &perFrameHook) return;
  }
  hooks.push_back(&perFrameHook);
}

void AudioSystem::shutdown() {
  stopAll();
  state().backend = std::make_unique<detail::NullMixer>();
}

AudioBackend AudioSystem::backend() {
  return state().backend->kind();
}

std::string_view AudioSystem::backendName() {
  switch (backend()) {
    case AudioBackend::Sdl:
      return "SDL_mixer";
    case AudioBackend::Offline:
      return "offline";
    case AudioBackend::Null:
      break;
  }
  return "null";
}

void detail::replaceBackend(std::unique_ptr<MixerBackend> backend) {
  AudioSystem::stopAll();
  state().backend = backend ? std::move(backend) : std::make_unique<NullMixer>();
}

void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
  AudioState& s = state();
  // NaN would pass through clamp, so a non-finite volume becomes 1.
  s.groups[static_cast<size_t>(group)] = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
  for (Voice& v : s.voices) {
    if (v.group == group) s.backend->setGain(v, gainOf(v));
  }
}

float AudioSystem::groupVolume(AudioGroup group) {
  return state().groups[static_cast<size_t>(group)];
}

AudioSystem::VoiceId AudioSystem::start(AudioClipRef clip, float volume, bool loop, bool mute, AudioGroup group) {
  if (!clip) return 0;
  AudioState& s = state();
  Voice v;
  v.id = s.nextId++;
  v.clip = std::move(clip);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  v.mute = mute;
  v.group = group;
  v.startedAt = s.clock;
  s.voices.push_back(std::move(v));
  // v has been moved from, so the backend gets the stored voice.
  Voice& added = s.voices.back();
  s.backend->start(added, gainOf(added));
  return added.id;
}

AudioSystem::VoiceId AudioSystem::playOneShot(AudioClipRef clip, float volume) {
  return start(std::move(clip), volume, false);
}

bool AudioSystem::isPlaying(VoiceId voice) {
  const Voice* v = find(voice);
  return v && !v->paused;
}

bool AudioSystem::exists(VoiceId voice) {
  return find(voice) != nullptr;
}

bool AudioSystem::isPaused(VoiceId voice) {
  const Voice* v = find(voice);
  return v && v->paused;
}

void AudioSystem::stop(VoiceId voice) {
  AudioState& s = state();
  // Walks the list itself because erase needs the iterator. Voice 0 matches nothing, as ids start
  // at 1.
  for (auto it = s.voices.begin(); it != s.voices.end(); ++it) {
    if (it->id != voice) continue;
    if (!it->ended) s.backend->stop(*it);
    s.voices.erase(it);
    return;
  }
}

void AudioSystem::setPaused(VoiceId voice, bool paused) {
  if (Voice* v = find(voice); v && v->paused != paused) {
    v->paused = paused;
    state().backend->setPaused(*v, paused);
  }
}

void AudioSystem::setVolume(VoiceId voice, float volume) {
  if (Voice* v = find(voice)) {
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    state().backend->setGain(*v, gainOf(*v));
  }
}

void AudioSystem::setGroup(VoiceId voice, AudioGroup group) {
  if (Voice* v = find(voice); v && v->group != group) {
    v->group = group;
    state().backend->setGain(*v, gainOf(*v));
  }
}

float AudioSystem::gain(VoiceId voice) {
  const Voice* v = find(voice);
  return v ? gainOf(*v) : 0.0f;
}

void AudioSystem::setMute(VoiceId voice, bool mute) {
  if (Voice* v = find(voice); v && v->mute != mute) {
    v->mute = mute;
    state().backend->setGain(*v, gainOf(*v));
  }
}

void AudioSystem::setLoop(VoiceId voice, bool loop) {
  if (Voice* v = find(voice); v && v->loop != loop) {
    v->loop = loop;
    state().backend->start(*v, gainOf(*v));  // the device cannot change this on a running channel
  }
}

void AudioSystem::seek(VoiceId voice, int64_t frame) {
  if (Voice* v = find(voice)) {
    // The end itself is allowed: seeking to 5000 in a 1000-frame clip gives 1000, and the next
    // update that advances the voice ends it or, if looping, wraps it.
    v->position = std::clamp<int64_t>(frame, 0, v->clip->frames());
    state().backend->start(*v, gainOf(*v));
  }
}

int64_t AudioSystem::position(VoiceId voice) {
  const Voice* v = find(voice);
  return v ? v->position : 0;
}

const AudioClip* AudioSystem::clipOf(VoiceId voice) {
  const Voice* v = find(voice);
  return v ? v->clip.get() : nullptr;
}

size_t AudioSystem::voiceCount() {
  return state().voices.size();
}

void AudioSystem::stopAll() {
  AudioState& s = state();
  for (Voice& v : s.voices) s.backend->stop(v);
  s.voices.clear();
}

void AudioSystem::setSuspended(bool suspended) {
  AudioState& s = state();
  s.suspended = suspended;
  s.backend->setSuspended(suspended);
}

bool AudioSystem::suspended() {
  return state().suspended;
}

void AudioSystem::update(float seconds) {
  AudioState& s = state();
  // While suspended the clock stands still too, so nothing jumps forward on resume. The poll at
  // the end still runs.
  if (!s.suspended && seconds > 0) {
    const double before = s.clock;
    s.clock += seconds;
    for (Voice& v : s.voices) {
      // The clock runs on past a paused voice, but positions take only the difference of one
      // update, so it resumes where it stopped.
      if (v.paused) continue;
      // Whole samples from one shared clock, so rounding never accumulates per voice.
      const double rate = v.clip->sampleRate();
      // At 22050 Hz, steps of 0.125 s give 2756, 2757, 2756 and 2756 frames, exactly 11025 after
      // half a second; rounding each step alone would give 11024.
      v.position += std::llround(s.clock * rate) - std::llround(before * rate);
      const int64_t frames = v.clip->frames();
      if (v.position < frames) continue;
      if (v.loop && frames > 0) {
        // The overshoot carries into the next lap: position 1725 of a 1000-frame loop becomes 725.
        // An empty looping clip takes the other branch, which avoids a remainder by zero.
        v.position %= frames;
      } else {
        v.position = frames;
        // Only marked here and erased after the loop, since erasing now would upset the iteration.
        v.ended = true;
        s.backend->finished(v);
      }
    }
    std::erase_if(s.voices, [](const Voice& v) { return v.ended; });
  }
  s.backend->poll();
}

}  // namespace engine
