#pragma once
// What a mixer backend does for the voices. The audio system owns the voices and their timing; a
// backend only makes them heard. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"

namespace engine::detail {

struct Voice {
  uint64_t id = 0;
  AudioClipRef clip;
  int64_t position = 0;  // sample frames of the clip
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool paused = false;
  bool ended = false;
  AudioGroup group = AudioGroup::Effects;
  double startedAt = 0;  // the audio clock at its start, in seconds
  int channel = -1;      // the backend's handle, -1 when it has none
};

class MixerBackend {
 public:
  virtual ~MixerBackend() = default;
  virtual AudioBackend kind() const = 0;
  // Plays the voice from voice.position (a fresh start, or again after a seek or a loop change).
  virtual void start(Voice& voice, float gain) = 0;
  // Cuts it off now.
  virtual void stop(Voice& voice) = 0;
  // It reached its end: whatever the device still has queued of it may finish.
  virtual void finished(Voice& voice) = 0;
  virtual void setPaused(Voice& voice, bool paused) = 0;
  virtual void setGain(Voice& voice, float gain) = 0;
  virtual void setSuspended(bool suspended) = 0;
  // Once per frame, after the voices advanced.
  virtual void poll() = 0;
};

class NullMixer final : public MixerBackend {
 public:
  AudioBackend kind() const override { return AudioBackend::Null; }
  void start(Voice&, float) override {}
  void stop(Voice&) override {}
  void finished(Voice&) override {}
  void setPaused(Voice&, bool) override {}
  void setGain(Voice&, float) override {}
  void setSuspended(bool) override {}
  void poll() override {}
};

// Opens the sound device through SDL_mixer; null with the reason in `why` when it cannot.
std::unique_ptr<MixerBackend> openSdlMixer(std::string& why);

// Puts `backend` in place of the current one (every voice ends first).
void replaceBackend(std::unique_ptr<MixerBackend> backend);

}  // namespace engine::detail
