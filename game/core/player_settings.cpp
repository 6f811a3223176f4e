/*
 * Keeps the two volumes and the fullscreen choice in one in-memory record and carries them between
 * the preferences store, the audio system and the window. load() fills the record from the store
 * and applies it; until then the volume getters return the defaults in Values. Each setter updates
 * the record first, applies it, and writes the store last.
 */
#include "game/core/player_settings.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/system_services.h"
#include "engine/storage/preferences.h"

namespace game {
namespace {

struct Values {
  int music = PlayerSettings::kDefaultVolume;
  int effects = PlayerSettings::kDefaultVolume;
  bool fullscreen = false;
};

Values& values() {
  static Values v;
  return v;
}

// The stored whole number in [lo, hi]; the fallback (and one error line) for anything else.
int readInt(const char* key, int lo, int hi, int fallback) {
  engine::Preferences& prefs = engine::Preferences::instance();
  const engine::Preferences::ValueKind kind = prefs.kindOf(key);
  // An absent key is normal on a first run, so it gives the fallback without an error line.
  if (kind == engine::Preferences::ValueKind::None) return fallback;
  if (kind == engine::Preferences::ValueKind::Int) {
    const int v = prefs.getInt(key);
    if (v >= lo && v <= hi) return v;
  }
  // Reached by a whole number out of range or by a value of another kind. A music volume stored as
  // 150 is logged as 150 and read as 100; a stored float is refused even when it has no fraction.
  std::string shown;
  if (kind == engine::Preferences::ValueKind::Int) shown = std::to_string(prefs.getInt(key));
  if (kind == engine::Preferences::ValueKind::Float) shown = std::to_string(prefs.getFloat(key));
  if (kind == engine::Preferences::ValueKind::String) shown = "\"" + prefs.getString(key) + "\"";
  engine::Log::error(std::string("[settings] saved ") + key + " " + shown + " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     "; using " + std::to_string(fallback));
  return fallback;
}

void applyVolumes() {
  // The division must be in floating point: 75 becomes 0.75, where integer division would give 0
  // for everything below 100.
  engine::AudioSystem::setGroupVolume(engine::AudioGroup::Music, static_cast<float>(values().music) / 100.0f);
  engine::AudioSystem::setGroupVolume(engine::AudioGroup::Effects, static_cast<float>(values().effects) / 100.0f);
}

}  // namespace

void PlayerSettings::load() {
  Values& v = values();
  v.music = readInt(kMusicVolumeKey, 0, 100, kDefaultVolume);
  v.effects = readInt(kEffectsVolumeKey, 0, 100, kDefaultVolume);
  v.fullscreen = readInt(kFullscreenKey, 0, 1, 0) == 1;
  applyVolumes();
  // Only a saved 1 touches the window; otherwise it stays as it was opened.
  if (v.fullscreen) engine::SystemServices::setFullscreen(true);
}

int PlayerSettings::musicVolume() {
  return values().music;
}
int PlayerSettings::effectsVolume() {
  return values().effects;
}
bool PlayerSettings::fullscreen() {
  // Where the platform can switch, the live window state is the answer, so it may differ from the
  // remembered choice.
  return engine::SystemServices::canSetFullscreen() ? engine::SystemServices::fullscreen() : values().fullscreen;
}

void PlayerSettings::setMusicVolume(int percent, bool save) {
  values().music = std::clamp(percent, 0, 100);
  applyVolumes();
  // Stores the clamped number, so the next load() accepts it: a request for 130 is saved as 100.
  if (save) engine::Preferences::instance().setInt(kMusicVolumeKey, values().music);
}

void PlayerSettings::setEffectsVolume(int percent, bool save) {
  values().effects = std::clamp(percent, 0, 100);
  applyVolumes();
  if (save) engine::Preferences::instance().setInt(kEffectsVolumeKey, values().effects);
}

void PlayerSettings::setFullscreen(bool on) {
  values().fullscreen = on;
  engine::SystemServices::setFullscreen(on);
  engine::Preferences::instance().setInt(kFullscreenKey, on ? 1 : 0);
}

}  // namespace game
