#pragma once
// The player's sound and display settings, kept in the preferences store under keys of their own:
//
//   "SETTINGS_MUSIC_VOLUME"    music volume, whole percent 0 .. 100 (default 100)
//   "SETTINGS_EFFECTS_VOLUME"  sound-effects volume, 0 .. 100 (default 100)
//   "SETTINGS_FULLSCREEN"      1: the desktop window opens fullscreen (default 0)
//
// Every change is saved at once and heard or seen at once: the volumes are the engine's music and
// effects group volumes (the menu's sound toggle is the listener volume above them, so muting keeps
// them). A stored value that is not a whole number in its range reads as its default, with one
// error line; the stored value itself is left alone until the player sets a new one.
// The keys and the on-screen controls are ControlSettings (controls.txt).

namespace game {

class PlayerSettings {
 public:
  static constexpr const char* kMusicVolumeKey = "SETTINGS_MUSIC_VOLUME";
  static constexpr const char* kEffectsVolumeKey = "SETTINGS_EFFECTS_VOLUME";
  static constexpr const char* kFullscreenKey = "SETTINGS_FULLSCREEN";
  static constexpr int kDefaultVolume = 100;

  // Reads the store and applies what it holds (volumes; fullscreen where a window can switch).
  static void load();

  static int musicVolume();  // percent
  static int effectsVolume();
  static bool fullscreen();
  // Clamped to 0 .. 100 and heard at once; saved unless `save` is false (a slider on the move).
  static void setMusicVolume(int percent, bool save = true);
  static void setEffectsVolume(int percent, bool save = true);
  // Applied where the platform can switch, and saved.
  static void setFullscreen(bool on);
};

}  // namespace game
