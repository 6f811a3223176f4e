#pragma once
// The one listener: a volume over every sound (music and effects alike). 0 silences everything;
// sounds keep running silently, so turning the volume back up resumes them where they are.

namespace engine {

class AudioListener {
 public:
  static void setVolume(float volume);  // clamped to 0..1
  static float volume();
};

}  // namespace engine
