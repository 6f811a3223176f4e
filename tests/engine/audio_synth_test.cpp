// The synthesizer: exact lengths, pitch, envelopes, determinism, the text forms, and the game's own
// library of sounds under assets/audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

using namespace engine;

namespace {

// Upward zero crossings: a pure tone's frequency × seconds.
int crossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  // Starts one past from because each test looks back a sample. A rise on the range's first sample
  // has no predecessor and goes uncounted, so a tone that starts at zero can read one low; callers
  // allow for that.
  for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// Largest absolute sample in [from, to), and 0 for an empty range. Nothing checks to against the
// size, so callers must keep it within the vector.
float peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

// A plain sine for tests to alter one setting at a time. The envelope is attack, decay, sustain,
// release: with no ramps and full sustain the level is the volume alone, so the peak is 0.5 from
// start to end.
SoundDesc tone(float freq, float length) {
  SoundDesc d;
  d.name = "tone";
  d.wave = Waveform::Sine;
  d.frequency = freq;
  d.length = length;
  d.envelope = {0, 0, 1, 0};
  d.volume = 0.5f;
  return d;
}

// A refused text is recorded as a failure with the parser's own message, and the test carries on
// with whatever m holds by then.
MusicDesc parseOrDie(const std::string& text) {
  MusicDesc m;
  std::string error;
  EXPECT_TRUE(Synth::parseMusic(text, m, &error)) << error;
  return m;
}

}  // namespace

// Frames are the length times 44100, whatever the waveform: 0.25 s gives 11025, and 0.001 s gives
// 44 out of 44.1.
TEST(SynthTest, EffectLengthIsExact) {
  struct Case {
    float length;
    int64_t frames;
  };
  for (const Case& c : std::vector<Case>{{0.25f, 11025}, {0.3f, 13230}, {1.0f, 44100}, {0.001f, 44}, {2.5f, 110250}}) {
    for (Waveform w : {Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Sine, Waveform::Noise}) {
      SoundDesc d = tone(440, c.length);
      d.wave = w;
      auto clip = Synth::sound(d);
      EXPECT_EQ(clip->frames(), c.frames) << c.length;
      // The clip reports the length of its whole frames, not the one asked for: 44 frames are
      // about 0.000998 s, not 0.001. The division is done in double and narrowed last, since the
      // comparison is exact.
      EXPECT_EQ(clip->length(), static_cast<float>(static_cast<double>(c.frames) / 44100)) << c.length;
      EXPECT_EQ(clip->sampleRate(), 44100);
    }
  }
  EXPECT_EQ(Synth::sound(tone(440, 0.25f))->length(), 0.25f);
}

TEST(SynthTest, MusicLengthIsStepsTimesTheStep) {
  // 150 quarters a minute, sixteenths: 0.1 s a step.
  MusicDesc m = parseOrDie(
      "tempo 150\nstep 1/16\n"
      "voice a square\nvoice b noise\n"
      "a: C4 E4 G4 r C5*4 - - ( D4 E4 )*3\n"  // 16 steps
      "b: C8 r r r\n");                       // 4 steps, repeated under the tune
  // Four single steps, four C5, two ties and three times two in the group: 4 + 4 + 2 + 6 = 16. The
  // longest voice sets the total, not the sum of the voices.
  EXPECT_EQ(m.totalSteps(), 16);
  EXPECT_DOUBLE_EQ(m.lengthSeconds(), 1.6);
  auto clip = Synth::music(m);
  // 1.6 s at 44100 samples a second.
  EXPECT_EQ(clip->frames(), 70560);
  EXPECT_EQ(clip->length(), 1.6f);
  // The drum bar repeats: its fourth hit (at 1.2 s) sounds.
  const auto s = Synth::renderMusic(m);
  MusicDesc drumsOnly = m;
  // Only the notes go. A voice keeps its step count in a field of its own, so the piece should
  // stay 16 steps long while voice b is heard alone.
  drumsOnly.voices[0].notes.clear();
  const auto d = Synth::renderMusic(drumsOnly);
  // Sample 52920 is 1.2 s, which is step 12, where the four-step bar begins its fourth pass. The
  // 2000 samples looked at last about 45 ms, less than one 0.1 s step, so no other hit can satisfy
  // the check.
  EXPECT_GT(peak(d, 52920, 52920 + 2000), 0.01f);
}

// Ties lengthen the note before them, rests and the dot use up a step without a note, and the bar
// line takes no step at all.
TEST(SynthTest, NotesTiesRestsAndGroupsPlaceNotesOnSteps) {
  MusicDesc m = parseOrDie("voice v triangle\nv: C4 - - r | ( E4 )*3 r*2 G#4*2 - Bb3\nv: - .\n");
  const auto& notes = m.voices[0].notes;
  // Must be fatal: the checks below index up to notes[5].
  ASSERT_EQ(notes.size(), 6u);
  // Pairs of start step and length. C4 with two ties fills 0 to 2, the rest is 3, the group gives
  // 4, 5 and 6, two rests take 7 and 8, G#4 twice with a tie fills 9 to 11, and Bb3 starts at 12
  // and is held through 13 by the next line's tie. The closing dot is step 14, which makes 15 in
  // all.
  const std::vector<std::pair<int64_t, int64_t>> want = {{0, 3}, {4, 1}, {5, 1}, {6, 1}, {9, 3}, {12, 2}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(notes[i].step, want[i].first) << i;
    EXPECT_EQ(notes[i].steps, want[i].second) << i;
  }
  EXPECT_EQ(m.voices[0].steps, 15);  // a tie on the next line still holds Bb3
  // Index 4 is the G#4 and index 5 the Bb3, so a sharp and a flat are both checked.
  EXPECT_NEAR(notes[4].frequency, 415.30f, 0.01f);
  EXPECT_NEAR(notes[5].frequency, 233.08f, 0.01f);
}

TEST(SynthTest, PitchSlideAndVibratoBendTheTone) {
  const auto steady = Synth::renderSound(tone(440, 1.0f));
  EXPECT_NEAR(crossings(steady, 0, steady.size()), 440, 1);
  SoundDesc up = tone(220, 1.0f);
  // The slide is in semitones a second, so the pitch doubles from 220 to 440 Hz over the clip.
  up.slide = 12;  // an octave a second
  const auto rising = Synth::renderSound(up);
  const int first = crossings(rising, 0, 22050), second = crossings(rising, 22050, 44100);
  // The formula comes to about 131.5 crossings. A slide that moved in equal hertz a second would
  // give 137.5 and fall outside the tolerance of 2.
  EXPECT_NEAR(first, 220 * (std::sqrt(2.0) - 1) / std::log(2.0), 2);  // ∫ 220·2^t over half a second
  // The second half should hold √2 times as many crossings, about 186; 1.3 leaves room for
  // rounding.
  EXPECT_GT(second, first * 1.3);
  SoundDesc arp = tone(440, 0.2f);
  // Offsets in semitones, each held for arpeggioStep. 0.1 s is 4410 samples, so the first half has
  // 440 × 0.1 = 44 cycles and the second, an octave up, has 88.
  arp.arpeggio = {0, 12};
  arp.arpeggioStep = 0.1f;
  const auto a = Synth::renderSound(arp);
  EXPECT_NEAR(crossings(a, 0, 4410), 44, 1);
  EXPECT_NEAR(crossings(a, 4410, 8820), 88, 1);
}

TEST(SynthTest, EnvelopeRisesAndEndsSilentAtTheLength) {
  SoundDesc d = tone(440, 0.5f);
  // Over 22050 samples, the attack runs to 4410, the decay to 8820, the sustain to 17640 and the
  // release to the end. The windows below are placed by these marks, so changing a time here means
  // moving them.
  d.envelope = {0.1f, 0.1f, 0.5f, 0.1f};
  const auto s = Synth::renderSound(d);
  // A tenth of the way up a straight attack the level is 0.1 × 0.5 = 0.05, just under the limit.
  EXPECT_LT(peak(s, 0, 441), 0.06f);                    // 10 ms into a 100 ms attack
  EXPECT_NEAR(peak(s, 4200, 4500), 0.5f, 0.02f);        // full at the end of the attack
  // The sustain level multiplies the volume: 0.5 × 0.5 = 0.25.
  EXPECT_NEAR(peak(s, 12000, 16000), 0.25f, 0.01f);     // the sustain level
  // With 100 of 4410 release samples left, a straight ramp down from 0.25 stands near 0.006.
  EXPECT_LT(peak(s, s.size() - 100, s.size()), 0.01f);  // the release ends with the sound
}

TEST(SynthTest, OutputIsDeterministicAndSeedsChangeTheNoise) {
  SoundDesc n = tone(6000, 0.3f);
  n.wave = Waveform::Noise;
  n.seed = 7;
  // Two separate renders compared sample for sample: the noise may depend on the description
  // alone, not on state left by an earlier render.
  EXPECT_EQ(Synth::sound(n)->pcm(), Synth::sound(n)->pcm());
  SoundDesc other = n;
  other.seed = 8;
  EXPECT_NE(Synth::sound(n)->pcm(), Synth::sound(other)->pcm());
  const auto s = Synth::renderSound(n);
  // Guards against noise that is repeatable but nearly silent; the volume is 0.5.
  EXPECT_GT(peak(s, 0, s.size()), 0.3f);
}

TEST(SynthTest, LoopingPieceWrapsItsLastNoteRoundToTheStart) {
  // At tempo 120 a quarter step is 0.5 s, so C5 fills the last of four steps and its 0.4 s release
  // falls wholly past the end. The three rests before it leave the start empty, so anything heard
  // there has wrapped round.
  const std::string text =
      "tempo 120\nstep 1/4\nvoice v sine vol=0.5 attack=0 decay=0 sustain=1 release=0.4 gate=1\nv: r r r C5\n";
  const auto once = Synth::renderMusic(parseOrDie(text));
  const auto looped = Synth::renderMusic(parseOrDie("loop\n" + text));
  // Wrapping adds the tail onto the opening samples and must not lengthen the piece, or the loop
  // would drift off its beat.
  ASSERT_EQ(once.size(), looped.size());
  EXPECT_EQ(peak(once, 0, 4000), 0.0f);
  EXPECT_GT(peak(looped, 0, 4000), 0.2f);     // the release rings on into the repeat
  EXPECT_LT(std::fabs(once.back()), 0.001f);  // a one-off fades its very end
}

TEST(SynthTest, BadDescriptionsAreRefusedWithAReason) {
  // Each line is paired with a fragment of the message it must earn. Checking the reason as well
  // as the refusal keeps a line from passing because some other rule turned it down.
  const std::vector<std::pair<std::string, std::string>> sounds = {
      {"", "starts with its name"},
      {"x wave=square", "needs a length"},
      {"x length=0.1 wave=organ", "wave must be"},
      {"x length=0", "length must be"},
      {"x length=99", "length must be"},
      {"x length=0.1 freq=H4", "freq must be"},
      {"x length=0.1 vol=2", "vol must be"},
      {"x length=0.1 sustain=-1", "sustain must be"},
      {"x length=0.1 arp=0,x", "arp must be"},
      {"x length=0.1 pitch=3", "unknown sound setting"},
      {"x length", "expected key=value"},
  };
  for (const auto& [line, want] : sounds) {
    SoundDesc d;
    std::string error;
    EXPECT_FALSE(Synth::parseSound(line, d, &error)) << line;
    EXPECT_NE(error.find(want), std::string::npos) << line << " -> " << error;
  }
  // Faults tied to a line name it, counting from 1; those of the whole piece, such as having no
  // notes or running too long, name none. The triple group asks for 1000 × 1000 × 1000 = a billion
  // notes, so the limit has to act before the repeats are written out. In the last text a step is
  // a whole note at tempo 20, 12 s, and there are 200000 of them.
  const std::vector<std::pair<std::string, std::string>> pieces = {
      {"", "no notes"},
      {"voice a square\nb: C4", "line 2: notes for an undefined voice"},
      {"voice a organ", "line 1: wave must be"},
      {"voice a square\nvoice a sine", "line 2: voice \"a\" is defined twice"},
      {"voice a square\na: C4 X4", "line 2: not a note"},
      {"voice a square\na: ( C4 E4", "line 2: a group needs a closing"},
      {"voice a square\na: C4 )", "line 2: \")\" without"},
      {"voice a square\na: ( C4 )C5", "line 2: a group needs a closing"},
      {"voice a square\na: C4*0", "line 2: bad repeat count"},
      {"voice a square\na: ((((((((( C4 )))))))))", "line 2: groups nest too deep"},
      {"voice a square\na: ( ( ( C4 )*1000 )*1000 )*1000", "line 2: the sequence is too long"},
      {"tempo 1000\nvoice a square\na: C4", "line 1: tempo must be"},
      {"step 3\nvoice a square\na: C4", "line 1: step needs"},
      {"voice a square gate=2\na: C4", "line 1: gate must be"},
      {"voice a square\nplay loud", "line 2: expected tempo"},
      {"tempo 20\nstep 1/1\nvoice a square\na: C4*100000 C4*100000", "longer than ten minutes"},
  };
  for (const auto& [text, want] : pieces) {
    MusicDesc m;
    std::string error;
    EXPECT_FALSE(Synth::parseMusic(text, m, &error)) << text;
    EXPECT_NE(error.find(want), std::string::npos) << text << " -> " << error;
  }
}

TEST(SynthTest, NoteNames) {
  // A frequency of 0 means the name was not understood: a letter outside A to G, a missing octave,
  // trailing text or a lower-case letter. C#4 and Db4 must agree, being the same key.
  const std::vector<std::pair<std::string, float>> table = {
      {"A4", 440.0f},  {"A5", 880.0f}, {"C4", 261.626f}, {"C#4", 277.183f}, {"Db4", 277.183f}, {"B9", 15804.27f},
      {"C0", 16.352f}, {"H4", 0},      {"A", 0},         {"A#", 0},         {"A4x", 0},        {"a4", 0},
  };
  for (const auto& [name, hz] : table) EXPECT_NEAR(Synth::noteFrequency(name), hz, 0.01f) << name;
}

// The game's sounds: every name the game plays exists, synthesizes to its exact length without
// clipping, and every voice of a piece divides the piece (a voice that stops short would restart
// mid-phrase).
TEST(SoundLibraryTest, TheGamesSoundsAllSynthesizeWithExactLengths) {
  // The library is shared by the whole process, so it is emptied here and again at the end,
  // leaving nothing behind for other tests.
  SoundLibrary::clear();
  {
    LogCapture log;
    EXPECT_TRUE(SoundLibrary::load("audio"));
    // A load may succeed and still complain, so the log is checked as well as the result.
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
  }
  const std::vector<std::string> effects = {
      "coin",
      "enemy_stomp",
      "jump_normal",
      "jump_water",
      "hit_block",
      "destroy_block",
      "mushroom_appear",
      "player_growup",
      "player_decrease_life",
      "shot",
      "enemy_dead",
      "enter_pipe",
      "ice_block",
      "running_time",
      "trampoline1",
      "trampoline2",
      "sliding_enemy_bounce",
      "baloon",
      "enemy_stone",
      "explosion",
      "falling_block",
      "flying_fish",
      "ghost",
      "game_over",
      "level_clear",
      "highscore",
      "flag_down",
      "button_click",
      "cannon_ball",
      "boss_jump",
      "boss_fight",
      "boss_ground",
  };
  // Used twice: these names must exist, and further down they are the only pieces whose text may
  // ask to loop.
  const std::vector<std::string> loops = {"main_music",   "clouds_music", "underground_music", "water_music",
                                          "castle_music", "boss_music",   "star_music",        "menu_music"};
  for (const auto& name : effects) EXPECT_TRUE(SoundLibrary::has(name)) << name;
  for (const auto& name : loops) EXPECT_TRUE(SoundLibrary::has(name)) << name;

  LogCapture log;
  // A heard run makes them on a worker; asking for a clip's samples meanwhile waits for them.
  SoundLibrary::synthesizeInBackground();
  for (const std::string& name : SoundLibrary::names()) {
    AudioClipRef clip = SoundLibrary::clip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    // The library's figure and the clip's must be the same double, with no tolerance.
    EXPECT_EQ(clip->lengthSeconds(), SoundLibrary::lengthOf(name)) << name;
    EXPECT_GT(clip->frames(), 0) << name;
    EXPECT_EQ(SoundLibrary::clip(name), clip) << "made once, then kept";
    const auto& pcm = clip->pcm();
    // Above 1000 of 32767 is about 3 % of full scale, enough to tell a real sound from a silent
    // render. std::abs works on int here, so -32768 does not overflow.
    const bool audible = std::any_of(pcm.begin(), pcm.end(), [](int16_t s) { return std::abs(s) > 1000; });
    EXPECT_TRUE(audible) << name;
  }
  // The log and the rendered flags are read only once the worker is done.
  SoundLibrary::waitForBackground();
  for (const std::string& name : SoundLibrary::names()) EXPECT_TRUE(SoundLibrary::clip(name)->rendered()) << name;
  EXPECT_FALSE(log.contains("clips")) << "a sound is too loud";
  EXPECT_NEAR(SoundLibrary::lengthOf("star_music"), 10.0, 1e-9);  // the star power's duration

  for (const std::string& file : Resources::list("audio/music")) {
    const auto text = Resources::readText("audio/music/" + file);
    ASSERT_TRUE(text);
    MusicDesc m;
    ASSERT_TRUE(Synth::parseMusic(*text, m));
    // Drops the four characters of ".txt" to get back to the library name: "main_music.txt"
    // becomes "main_music".
    const bool isLoop = std::find(loops.begin(), loops.end(), file.substr(0, file.size() - 4)) != loops.end();
    EXPECT_EQ(m.loop, isLoop) << file;
    // The remainder is taken by the voice's own length, so each voice needs at least one step. A
    // 4-step bar fits a 16-step piece four times; a 6-step one would be cut after 4 steps of its
    // third pass.
    for (const MusicVoice& v : m.voices) EXPECT_EQ(m.totalSteps() % v.steps, 0) << file << " voice " << v.name;
  }
  // An unknown name gives an empty reference, not a silent clip.
  EXPECT_FALSE(SoundLibrary::clip("no_such_sound"));
  SoundLibrary::clear();
}
