#pragma once
// A sound player on a scene object: one clip it plays, stops, pauses and loops, plus any number of
// overlapping one-shots. Playback runs on real time: a paused game (time scale 0) keeps its sound
// unless the source is paused itself. Disabling or destroying the source stops it.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipRef clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  const AudioClipRef& clip() const { return clip_; }
  // Changing the clip stops what plays.
  void setClip(AudioClipRef clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // 0..1
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // What is heard of the main clip now (AudioSystem::gain of its voice; 0 when it does not play).
  float heardVolume() const;
  bool mute() const { return mute_; }
  void setMute(bool mute);
  // Starts playing whenever the source becomes enabled on an active object.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  // The volume group its sounds belong to (effects unless set): the player's music and effects
  // volumes (AudioSystem::setGroupVolume) apply on top of the source's own volume.
  AudioGroup group() const { return group_; }
  void setGroup(AudioGroup group);
  // Kept for callers that set it; every sound is heard the same everywhere (0).
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend) { spatialBlend_ = blend; }

  // From the beginning (also when already playing). Nothing without a clip.
  void play();
  // Stops the clip and every one-shot of this source; time goes back to 0.
  void stop();
  void pause();
  void unpause();
  // The clip is playing (not paused, not finished).
  bool isPlaying() const;
  bool isPaused() const;
  // Playback position of the clip in seconds (0 when stopped); setting it seeks a playing or paused
  // clip and does nothing to a stopped one.
  float time() const;
  void setTime(float seconds);
  int64_t timeSamples() const;

  // Plays `clip` once beside the main clip, at volume × volumeScale; overlaps freely.
  void playOneShot(AudioClipRef clip, float volumeScale = 1.0f);
  // A one-shot not tied to any object. Every sound is non-spatial, so the position only documents
  // where the sound comes from.
  static void playClipAtPoint(AudioClipRef clip, Vec3 position, float volume = 1.0f);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void stopVoices();
  AudioClipRef clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  float spatialBlend_ = 0.0f;
  AudioGroup group_ = AudioGroup::Effects;
  uint64_t voice_ = 0;  // the main clip's voice in the mixer, 0 when none
  struct OneShot {
    uint64_t voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
