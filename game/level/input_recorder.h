#pragma once
// Records what the player does (keyboard and gamepad actions, as the hero reads them) as an input
// script in the engine's text form, with frames counted like the level report's (frame 0 is the
// level's first frame). Played back with `brickland --input FILE` it drives the same run again,
// provided the recording ran with fixed frames (`--record` sets the loop's lockstep).

#include <string>

namespace engine {
class Engine;
}

namespace game {

class InputRecorder {
 public:
  // Adds the recording stage after the input stage; from then on every action pressed or released
  // in a level is kept. Installing twice records once.
  static void install(engine::Engine& engine);
  // The script so far (header comment and one line per press or release).
  static std::string text();
  // Writes text() to the file; false (and an error line) when it cannot be written.
  // Writes through a temporary file and a rename; false with the reason in `why` when any part of it
  // failed (the old file, if any, is then untouched).
  static bool write(const std::string& path, std::string* why = nullptr);
  static void clear();
};

}  // namespace game
