#pragma once
// A small synthesizer: sound effects from a few parameters, music from note sequences on a few
// voices. Output is deterministic (noise is seeded) and its length exact: an effect lasts
// round(length × 44100) samples, a piece round(steps × step seconds × 44100).
//
// In both forms a comment starts with a '#' at the start of a line or after a blank.
//
// Effect text (one line): a name, then key=value pairs, e.g.
//   jump wave=square duty=0.25 freq=C5 slide=20 length=0.3 attack=0.005 decay=0.1 sustain=0.4 release=0.1
// Keys: wave (square, triangle, saw, sine, noise), duty, dutysweep (per s), freq (Hz or a note such
// as A4), slide (semitones per s), vibrato (semitones), vibratorate (Hz), arp (semitone offsets,
// comma-separated), arpstep (s per offset), arponce (0/1: hold the last offset), length (s), attack,
// decay, sustain (level 0..1), release (s, at the end of the length), vol, lowpass (Hz), seed,
// lufs (the loudness the sound is set to, -40..-6; see below), loop (0/1: a sound played on a loop,
// made so that its end joins its start: give it whole periods and no attack or release).
// For noise, freq is how often a new random value is drawn (higher is hissier).
//
// Music text (one piece):
//   tempo 150                 # quarter notes per minute
//   step 1/16                 # what one step is worth
//   loop                      # a looping piece: note tails wrap round to the start
//   lufs -18                  # the loudness the piece is set to
//   voice lead square duty=0.25 vol=0.3 attack=0.01 decay=0.1 sustain=0.6 release=0.05 gate=0.8
//   lead: C5 E5 G5*2 | r - C6 ( D5 E5 )*2
// A note is a pitch C..B, an optional # or b and an octave 0..9, lasting one step; "*N" makes it N
// steps; "-" holds the previous note (or rest) one more step; "r" or "." rests; "|" is ignored;
// "( ... )*N" repeats a group. A voice shorter than the piece repeats to fill it. Voice keys: duty,
// vol, attack, decay, sustain, release, gate (part of each note before its release), vibrato,
// vibratorate, slide, transpose (semitones), seed.
//
// Every sound leaves the synthesizer without DC (a one-pole high-pass at 20 Hz; a loop is filtered
// round its seam). With a lufs target its level is set from its measured loudness (see
// loudness.h), as far as a peak of -1 dBFS allows; without one "vol" alone sets it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform : uint8_t { Square, Triangle, Saw, Sine, Noise };

struct Envelope {
  float attack = 0.005f;  // seconds from silence to full
  float decay = 0.05f;    // seconds from full down to the sustain level
  float sustain = 0.7f;   // level held until the release
  float release = 0.05f;  // seconds back to silence
};

struct SoundDesc {
  std::string name;
  Waveform wave = Waveform::Square;
  float duty = 0.5f;
  float dutySweep = 0;
  float frequency = 440;
  float slide = 0;
  float vibratoDepth = 0;
  float vibratoRate = 0;
  std::vector<float> arpeggio;
  float arpeggioStep = 0.05f;
  bool arpeggioOnce = false;
  Envelope envelope;
  float length = 0.2f;
  float volume = 0.5f;
  float lowpass = 0;
  uint32_t seed = 1;
  float lufs = 0;  // 0: no loudness target
  bool loop = false;
};

struct MusicNote {
  int64_t step = 0;   // where it starts
  int64_t steps = 1;  // how long it lasts
  float frequency = 0;
};

struct MusicVoice {
  std::string name;
  Waveform wave = Waveform::Square;
  float duty = 0.5f;
  float volume = 0.3f;
  Envelope envelope;
  float gate = 0.85f;
  float vibratoDepth = 0;
  float vibratoRate = 0;
  float slide = 0;
  int transpose = 0;
  uint32_t seed = 1;
  std::vector<MusicNote> notes;
  int64_t steps = 0;  // length of the sequence, rests included
};

struct MusicDesc {
  std::string name;
  float tempo = 120;
  int stepDivision = 16;  // a step is 1/stepDivision of a whole note
  bool loop = false;
  float lufs = 0;  // 0: no loudness target
  std::vector<MusicVoice> voices;

  double stepSeconds() const { return 60.0 / tempo * 4.0 / stepDivision; }
  int64_t totalSteps() const;
  // The exact length the piece will have, in seconds (before rounding to samples).
  double lengthSeconds() const { return static_cast<double>(totalSteps()) * stepSeconds(); }
};

class Synth {
 public:
  static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
  // Loudness targets never take a sound's peak past this (-1 dBFS).
  static constexpr double kPeakCeiling = 0.891251;

  static AudioClipRef sound(const SoundDesc& desc);
  static AudioClipRef music(const MusicDesc& desc);
  static std::vector<float> renderSound(const SoundDesc& desc);
  static std::vector<float> renderMusic(const MusicDesc& desc);
  static int64_t framesFor(double seconds);

  // Parsers for the text forms above; false with the reason (and line) in `error`.
  static bool parseSound(std::string_view line, SoundDesc& out, std::string* error = nullptr);
  static bool parseMusic(std::string_view text, MusicDesc& out, std::string* error = nullptr);
  // "A4" is 440 Hz, equal temperament; 0 when the text is not a note.
  static float noteFrequency(std::string_view note);
  static bool waveformFromName(std::string_view name, Waveform& out);
  // Drops a comment: a '#' at the start of the line or after a blank (a sharp follows its note).
  static std::string_view stripComment(std::string_view line);
};

}  // namespace engine
