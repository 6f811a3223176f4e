#pragma once
// Named synthesized sounds: effect and music descriptions, made into clips on first use and kept.
// A clip from here knows its length at once; its samples are synthesized when first needed (by the
// sound device: the null mixer never asks), once per process.
// The game's descriptions live under the asset folder: "audio/sounds.txt" (one effect per line)
// and "audio/music/<name>.txt" (one piece per file, named after the file).

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace engine {

class SoundLibrary {
 public:
  // Reads the descriptions under a resource folder. Every bad line or file is logged (with its
  // place) and skipped; false when anything was skipped or nothing could be read.
  static bool load(std::string_view folder = "audio");
  // Adds or replaces one description; a clip made from an older one is dropped.
  static void add(SoundDesc desc);
  static void add(MusicDesc desc);
  static bool has(std::string_view name);
  // The clip, synthesized now if it was not yet. Null and an error line for an unknown name.
  static AudioClipRef clip(std::string_view name);
  // Synthesizes everything not made yet (start-up, so no frame pays for it later).
  static void synthesizeAll();
  // The same on a worker thread, for a run that is heard: the first play of a clip then finds it
  // made (or waits for the rest of it). Returns at once; a second call while one runs does nothing.
  static void synthesizeInBackground();
  // Waits for the worker (clear() does too).
  static void waitForBackground();
  // The exact length a name's clip has (or will have), in seconds; 0 for an unknown name.
  static double lengthOf(std::string_view name);
  static std::vector<std::string> names();
  static void clear();
};

}  // namespace engine
