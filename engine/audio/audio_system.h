#pragma once
// The mixer: voices (a clip being played) and the backend that makes them heard. Playback positions
// advance in the frame's per-frame stage (engine.hooks().perFrame) by the frame's real, unscaled
// time, in whole samples, with either backend; so a clip stops playing after exactly its length,
// headless or not, and a paused game (time scale 0) keeps its sound. SDL_mixer plays what the
// voices say; the null mixer plays nothing with the same timing.

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"

namespace engine {

class Engine;

enum class AudioBackend { Null, Sdl, Offline };

// Who a voice belongs to, for the player's volume settings: the background music or the effects.
enum class AudioGroup : uint8_t { Effects, Music };

class AudioSystem {
 public:
  using VoiceId = uint64_t;  // 0 is never a voice

  // Chooses the backend (the null mixer when headless, or when no sound device opens, with a log
  // line), ends every voice, and hooks the per-frame advance into `engine`. Call once per Engine;
  // an open device stays open for the next Engine.
  static void install(Engine& engine, bool headless);
  // Ends every voice and closes the device (before SDL itself is shut down); the null mixer remains.
  static void shutdown();
  static AudioBackend backend();
  static std::string_view backendName();

  // --- voices ---
  static VoiceId start(AudioClipRef clip, float volume, bool loop, bool mute = false,
                       AudioGroup group = AudioGroup::Effects);
  // A voice that plays its clip once and ends; nobody owns it.
  static VoiceId playOneShot(AudioClipRef clip, float volume = 1.0f);
  // The voice exists and is not paused.
  static bool isPlaying(VoiceId voice);
  static bool exists(VoiceId voice);
  static bool isPaused(VoiceId voice);
  static void stop(VoiceId voice);
  static void setPaused(VoiceId voice, bool paused);
  static void setVolume(VoiceId voice, float volume);
  static void setMute(VoiceId voice, bool mute);
  // The group whose volume applies (effects when never set).
  static void setGroup(VoiceId voice, AudioGroup group);
  // What is heard of the voice: its volume × its group's × the listener's (0 when muted or gone).
  static float gain(VoiceId voice);
  static void setLoop(VoiceId voice, bool loop);
  // Sample frame of the voice's clip (clamped to the clip); 0 for no voice.
  static void seek(VoiceId voice, int64_t frame);
  static int64_t position(VoiceId voice);
  static const AudioClip* clipOf(VoiceId voice);
  static size_t voiceCount();
  static void stopAll();
  // The volume of a whole group, 0..1 (1 to begin with), applied at once to what plays and to what
  // starts later, on top of each voice's own volume and the listener's. Like every volume change it
  // is heard as a fade of a few tens of milliseconds, never as a step.
  static void setGroupVolume(AudioGroup group, float volume);
  static float groupVolume(AudioGroup group);
  // Freezes every voice (positions and sound), e.g. while the app is in the background.
  static void setSuspended(bool suspended);
  static bool suspended();

  // Advances every voice by `seconds` of real time. The per-frame hook calls it with the frame's
  // unscaled time; tests and tools may call it directly.
  static void update(float seconds);
};

}  // namespace engine
