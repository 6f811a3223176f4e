#pragma once
// What the sound device would be sent, made without one: voices started through the audio system
// (and so through sources, the music manager, ...) are mixed by the same path as the SDL_mixer
// backend (channel gains and fades, the same-clip rule, the master limiter), summed here instead of
// by SDL_mixer. For tests and tools that measure the mix; everything runs on the calling thread.

#include <cstdint>
#include <vector>

namespace engine {

class OfflineMix {
 public:
  // Puts the offline mixer in place of the backend (every voice ends first).
  static void begin();
  // The next `frames` samples of the mix (mono, 44100 Hz, limited), advancing every voice by as
  // much; nothing is heard and no frame runs.
  static std::vector<float> render(int64_t frames);
  // Back to the null mixer.
  static void end();
  // The deepest reduction the limiter made since the last ask (1 = none).
  static float limiterMinGain();
};

}  // namespace engine
