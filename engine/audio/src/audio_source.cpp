/*
 * Turns one object's sound settings into mixer voices. The source holds only voice ids; positions
 * and playing state stay in AudioSystem, so queries about playback ask there. Setters such as
 * volume, mute and group store the value for later sounds and pass it on to the running voices. An
 * id may outlive its voice, because a clip that finishes is not reported back: calls with such an
 * id, or with 0, do nothing or return zero.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AudioSource::~AudioSource() {
  stopVoices();
}

void AudioSource::setClip(AudioClipRef clip) {
  if (clip == clip_) return;
  if (voice_) {
    AudioSystem::stop(voice_);
    voice_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioSystem::setVolume(voice_, volume_);
  // The scale is kept per one-shot so its level can be rebuilt: volume 0.5 with scale 0.8 gives
  // 0.4.
  for (const OneShot& o : oneShots_) AudioSystem::setVolume(o.voice, volume_ * o.scale);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  AudioSystem::setLoop(voice_, loop);
}

void AudioSource::setGroup(AudioGroup group) {
  group_ = group;
  AudioSystem::setGroup(voice_, group);
  for (const OneShot& o : oneShots_) AudioSystem::setGroup(o.voice, group);
}

float AudioSource::heardVolume() const {
  return AudioSystem::gain(voice_);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  AudioSystem::setMute(voice_, mute);
  for (const OneShot& o : oneShots_) AudioSystem::setMute(o.voice, mute);
}

void AudioSource::play() {
  if (voice_) {
    AudioSystem::stop(voice_);
    voice_ = 0;
  }
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::warning("[audio] \"" + name() + "\": a disabled sound source cannot play");
    return;
  }
  voice_ = AudioSystem::start(clip_, volume_, loop_, mute_, group_);
}

void AudioSource::stop() {
  stopVoices();
}

void AudioSource::pause() {
  AudioSystem::setPaused(voice_, true);
}
void AudioSource::unpause() {
  AudioSystem::setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
  return AudioSystem::isPlaying(voice_);
}
bool AudioSource::isPaused() const {
  return AudioSystem::isPaused(voice_);
}

float AudioSource::time() const {
  const AudioClip* c = AudioSystem::clipOf(voice_);
  return c ? static_cast<float>(static_cast<double>(AudioSystem::position(voice_)) / c->sampleRate()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  const AudioClip* c = AudioSystem::clipOf(voice_);
  // A non-finite time has no sample frame to round to. Otherwise 1.5 s at 44100 Hz asks for frame
  // 66150, and seek clamps it to the clip.
  if (!c || !std::isfinite(seconds)) return;
  AudioSystem::seek(voice_, std::llround(static_cast<double>(seconds) * c->sampleRate()));
}

int64_t AudioSource::timeSamples() const {
  return AudioSystem::position(voice_);
}

void AudioSource::playOneShot(AudioClipRef clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::warning("[audio] \"" + name() + "\": a disabled sound source cannot play");
    return;
  }
  // Finished one-shots are forgotten here, which keeps the list from growing with each sound
  // played.
  std::erase_if(oneShots_, [](const OneShot& o) { return !AudioSystem::exists(o.voice); });
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  const AudioSystem::VoiceId v = AudioSystem::start(std::move(clip), volume_ * scale, false, mute_, group_);
  if (v) oneShots_.push_back({v, scale});
}

void AudioSource::playClipAtPoint(AudioClipRef clip, Vec3 /*position*/, float volume) {
  AudioSystem::playOneShot(std::move(clip), volume);
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  stopVoices();
}
void AudioSource::onDestroy() {
  stopVoices();
}

// Clears the ids as it stops the voices, so onDisable, onDestroy and the destructor can all run it
// on one source. Without it a looping voice would play on, since the mixer does not know its
// source.
void AudioSource::stopVoices() {
  if (voice_) AudioSystem::stop(voice_);
  voice_ = 0;
  for (const OneShot& o : oneShots_) AudioSystem::stop(o.voice);
  oneShots_.clear();
}

}  // namespace engine
