#pragma once
// The one listener: a volume over every sound (music and effects alike). 0 silences everything;
// sounds keep running silently, so turning the volume back up resumes them where they are.
//
// Beside it, each voice belongs to a group (effects unless its source says music), and each group
// has a volume of its own (AudioSystem::setGroupVolume): what is heard is the voice's volume × its
// group's volume × the listener's. The player's music and effects settings are the group volumes;
// the menu's sound toggle is the listener volume, so muting and unmuting never touches them.

#include <cstdint>

namespace engine {

class AudioListener {
 public:
  static void setVolume(float volume);  // clamped to 0..1
  static float volume();
};

}  // namespace engine
