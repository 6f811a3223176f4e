// The text forms of effects and music (see synth.h).

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/audio/synth.h"
#include "engine/core/excerpt.h"
#include "engine/core/text_lines.h"

namespace engine {
namespace {

// Counted after groups are unrolled, since a few nested repeats multiply quickly: 300 notes
// repeated 300 times make 90000 items and pass, but that group repeated 3 times would make 270000
// and is refused.
constexpr size_t kMaxExpandedItems = 200000;
// Bounds the recursion of parseItems(). The top level is depth 0, so eight groups may nest and a
// ninth "(" fails.
constexpr int kMaxGroupDepth = 8;

// The words are views into the line's own buffer, so they must not outlive it. A blank line gives
// an empty list.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool toFloat(std::string_view text, float& out) {
  // strtof needs a terminated string, which a view does not promise.
  const std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole text has to be used up, so "12x" fails, and the finite check refuses "nan", "inf"
  // and a value that overflows, such as "1e999".
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Takes plain digits with an optional minus; a leading "+" or space fails. For "12x" the 12 is
// already in `out` when false comes back, so callers must check the result before using it.
bool toInt(std::string_view text, long& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Outside text in an error line: short and escaped.
std::string quoted(std::string_view s) {
  return excerpt(s);
}

// A number in [lo, hi]; the error names the key.
bool ranged(std::string_view key, std::string_view value, float lo, float hi, float& out, std::string& error) {
  float v = 0;
  if (!toFloat(value, v) || v < lo || v > hi) {
    // to_string writes six decimals and the cut keeps the message short: 0.01 shows as "0.0100"
    // and 20000 as "20000.00".
    error = std::string(key) + " must be a number from " + std::to_string(lo).substr(0, 6) + " to " +
            std::to_string(hi).substr(0, 8) + ", not " + quoted(value);
    return false;
  }
  // Written only on success, so a refused value leaves the field as it was.
  out = v;
  return true;
}

bool frequencyValue(std::string_view value, float& out, std::string& error) {
  // Notes are tried first. The two forms cannot be confused, as a note starts with a letter from A
  // to G: "A4" gives 440 here, while "440" gives 0 and goes on to the number check.
  if (const float f = Synth::noteFrequency(value); f > 0) {
    out = f;
    return true;
  }
  return ranged("freq", value, 1.0f, 20000.0f, out, error);
}

// Keys shared by effects and voices. True when the key was one of them (then `error` tells
// whether its value was good).
bool envelopeKey(std::string_view key, std::string_view value, Envelope& env, bool& ok, std::string& error) {
  if (key == "attack") {
    ok = ranged(key, value, 0, 10, env.attack, error);
  } else if (key == "decay") {
    ok = ranged(key, value, 0, 10, env.decay, error);
  } else if (key == "sustain") {
    ok = ranged(key, value, 0, 1, env.sustain, error);
  } else if (key == "release") {
    ok = ranged(key, value, 0, 10, env.release, error);
  } else {
    return false;
  }
  return true;
}

bool seedValue(std::string_view value, uint32_t& out, std::string& error) {
  long v = 0;
  // These bounds keep the cast below from losing bits. 0 is accepted; Noise replaces a zero state,
  // on which xorshift would stick.
  if (!toInt(value, v) || v < 0 || v > 0xFFFFFFFFL) {
    error = "seed must be a whole number, not " + quoted(value);
    return false;
  }
  out = static_cast<uint32_t>(v);
  return true;
}

// --- note sequences ---

struct Item {
  enum Kind : uint8_t { Note, Rest, Tie } kind;
  float frequency = 0;
  // For a note this is its length in steps, not a number of strikes: "C4*3" is one note held for
  // three steps. To strike it three times, write "(C4)*3".
  int64_t count = 1;
};

// Bar lines count as spaces. "C4 | (D4 E4)*2" becomes "C4", "(", "D4", "E4", ")*2". No token is
// ever empty, which parseItems() relies on when it looks at the first character.
std::vector<std::string> sequenceTokens(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
      flush();
    } else if (c == '(') {
      flush();
      out.emplace_back("(");
    } else if (c == ')') {
      flush();
      // Whatever follows without a space joins this token, so ")E4" is one token and parseItems()
      // refuses it; a group needs a space or a bar before the next note.
      cur = ")";  // collects a following "*N"
    } else {
      cur += c;
    }
  }
  flush();
  return out;
}

// Splits "X*N" into X and N (N = 1 without a star).
bool splitCount(std::string_view token, std::string_view& head, int64_t& count) {
  const size_t star = token.find('*');
  head = token.substr(0, star);
  count = 1;
  if (star == std::string_view::npos) return true;
  long n = 0;
  // An empty count ("C4*") and a second star ("C4*2*3") both fail in toInt().
  if (!toInt(token.substr(star + 1), n) || n < 1 || n > 100000) return false;
  count = n;
  return true;
}

// Recursive descent over the tokens, with `pos` shared by all levels. A nested call returns true
// only at a token that starts with ")", leaving `pos` just past it so that the caller can read the
// repeat count. The top level returns true only when the tokens run out.
bool parseItems(const std::vector<std::string>& tokens, size_t& pos, int depth, std::vector<Item>& out,
                std::string& error) {
  while (pos < tokens.size()) {
    const std::string& t = tokens[pos++];
    if (t == "(") {
      if (depth >= kMaxGroupDepth) {
        error = "groups nest too deep";
        return false;
      }
      std::vector<Item> inner;
      if (!parseItems(tokens, pos, depth + 1, inner, error)) return false;
      // parseItems stopped at the closing token.
      std::string_view head;
      int64_t times = 1;
      if (pos == 0 || !splitCount(tokens[pos - 1], head, times) || head != ")") {
        error = "a group needs a closing \")\" (optionally \")*N\")";
        return false;
      }
      // Checked before copying, so an oversized repeat is refused without first taking up the
      // memory.
      if (out.size() + inner.size() * static_cast<size_t>(times) > kMaxExpandedItems) {
        error = "the sequence is too long";
        return false;
      }
      for (int64_t k = 0; k < times; ++k) out.insert(out.end(), inner.begin(), inner.end());
      continue;
    }
    if (t[0] == ')') {
      if (depth == 0) {
        error = "\")\" without \"(\"";
        return false;
      }
      return true;
    }
    std::string_view head;
    // Starts as a note, so anything that is neither a rest nor a tie has to parse as a pitch.
    Item item{Item::Note};
    if (!splitCount(t, head, item.count)) {
      error = "bad repeat count in " + quoted(t);
      return false;
    }
    if (head == "r" || head == ".") {
      item.kind = Item::Rest;
    } else if (head == "-") {
      item.kind = Item::Tie;
    } else {
      item.frequency = Synth::noteFrequency(head);
      if (item.frequency <= 0) {
        error = "not a note: " + quoted(t);
        return false;
      }
    }
    if (out.size() >= kMaxExpandedItems) {
      error = "the sequence is too long";
      return false;
    }
    out.push_back(item);
  }
  if (depth > 0) {
    error = "a group needs a closing \")\"";
    return false;
  }
  return true;
}

// Notes go on from voice.steps, so several lines for one voice join end to end. "C4*2 - r D4" on a
// new voice puts C4 at step 0 with 2 steps, the tie makes it 3, the rest moves on to step 4, and
// D4 lands there, leaving voice.steps at 5. An error can leave part of the line appended;
// parseMusic() then drops the whole piece.
bool appendSequence(MusicVoice& voice, std::string_view text, std::string& error) {
  const auto tokens = sequenceTokens(text);
  size_t pos = 0;
  std::vector<Item> items;
  if (!parseItems(tokens, pos, 0, items, error)) return false;
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Note:
        // Appending at the running position keeps the notes in step order, and renderMusic()
        // counts on that when it stops at the first note past the end.
        voice.notes.push_back({voice.steps, it.count, it.frequency});
        break;
      case Item::Tie:
        // Holds the note that ends right here, if any (after a rest it just rests on).
        if (!voice.notes.empty() && voice.notes.back().step + voice.notes.back().steps == voice.steps) {
          voice.notes.back().steps += it.count;
        }
        break;
      case Item::Rest:
        break;
    }
    // Rests and ties move the position too. The limit is tested after each item, and an item adds
    // at most 100000, so the sum cannot overflow.
    voice.steps += it.count;
    if (voice.steps > 1000000) {
      error = "the sequence is too long";
      return false;
    }
  }
  return true;
}

bool voiceKey(MusicVoice& v, std::string_view key, std::string_view value, std::string& error) {
  bool ok = true;
  // When the key was an envelope one, `ok` says whether its value was good and the error text is
  // already set.
  if (envelopeKey(key, value, v.envelope, ok, error)) return ok;
  if (key == "duty") return ranged(key, value, 0.01f, 0.99f, v.duty, error);
  if (key == "vol") return ranged(key, value, 0, 1, v.volume, error);
  if (key == "gate") return ranged(key, value, 0.01f, 1, v.gate, error);
  if (key == "vibrato") return ranged(key, value, 0, 12, v.vibratoDepth, error);
  if (key == "vibratorate") return ranged(key, value, 0, 50, v.vibratoRate, error);
  if (key == "slide") return ranged(key, value, -200, 200, v.slide, error);
  if (key == "seed") return seedValue(value, v.seed, error);
  if (key == "transpose") {
    long n = 0;
    if (!toInt(value, n) || n < -48 || n > 48) {
      error = "transpose must be a whole number of semitones from -48 to 48";
      return false;
    }
    // In range, so the cast loses nothing. renderMusic() turns it into a factor of 2^(n/12): 12
    // doubles every frequency of the voice and -12 halves it.
    v.transpose = static_cast<int>(n);
    return true;
  }
  error = "unknown voice setting " + quoted(key);
  return false;
}

}  // namespace

// A "#" opens a comment only at the start of the line or after a space, so the sharp in "C#4"
// survives. The result is a view into the same line.
std::string_view Synth::stripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  }
  return line;
}

bool Synth::waveformFromName(std::string_view name, Waveform& out) {
  static constexpr std::pair<std::string_view, Waveform> kNames[] = {
      {"square", Waveform::Square}, {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw},
      {"sine", Waveform::Sine},     {"noise", Waveform::Noise},
  };
  for (const auto& [n, w] : kNames) {
    if (n == name) {
      out = w;
      return true;
    }
  }
  return false;
}

// Takes a capital letter, an optional "#" or "b", and one octave digit. Anything else gives 0,
// which no real note does, so callers use it as "not a note".
float Synth::noteFrequency(std::string_view note) {
  if (note.size() < 2 || note.size() > 3) return 0;
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note[0] < 'A' || note[0] > 'G') return 0;
  // Counted from C, where the octave number changes, so A is 9 and B is 11. An accidental may
  // cross the octave: "Cb4" comes out as B3.
  int semis = kSemis[note[0] - 'A'];
  size_t i = 1;
  if (note.size() == 3) {
    if (note[1] == '#') {
      ++semis;
    } else if (note[1] == 'b') {
      --semis;
    } else {
      return 0;
    }
    i = 2;
  }
  if (note[i] < '0' || note[i] > '9') return 0;
  // A4 gives (4 + 1) * 12 + 9 = 69, the reference pitch of 440 Hz; C4 gives 60, about 261.6 Hz;
  // Bb3 gives 4 * 12 + 10 = 58, about 233.1 Hz.
  const int midi = (note[i] - '0' + 1) * 12 + semis;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

// Reads one line of the form "name key=value ...". Everything goes into a local description that
// replaces `out` only at the end, so a failed parse leaves `out` untouched. The first bad setting
// ends the parse, and `errorOut` may be null.
bool Synth::parseSound(std::string_view line, SoundDesc& out, std::string* errorOut) {
  std::string error;
  auto fail = [&] {
    if (errorOut) *errorOut = error;
    return false;
  };
  const auto w = words(line);
  // A "=" in the first word means that the name was left out.
  if (w.empty() || w[0].find('=') != std::string_view::npos) {
    error = "a sound starts with its name";
    return fail();
  }
  SoundDesc d;
  d.name = std::string(w[0]);
  // Tracked apart from d.length, whose default must not pass for a length the line gave.
  bool haveLength = false;
  for (size_t i = 1; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    if (eq == std::string_view::npos || eq == 0) {
      error = "expected key=value, not " + quoted(w[i]);
      return fail();
    }
    const std::string_view key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
    bool ok = true;
    if (envelopeKey(key, value, d.envelope, ok, error)) {
      // done
    } else if (key == "wave") {
      ok = waveformFromName(value, d.wave);
      if (!ok) error = "wave must be square, triangle, saw, sine or noise, not " + quoted(value);
    } else if (key == "duty") {
      ok = ranged(key, value, 0.01f, 0.99f, d.duty, error);
    } else if (key == "dutysweep") {
      ok = ranged(key, value, -10, 10, d.dutySweep, error);
    } else if (key == "freq") {
      ok = frequencyValue(value, d.frequency, error);
    } else if (key == "slide") {
      ok = ranged(key, value, -400, 400, d.slide, error);
    } else if (key == "vibrato") {
      ok = ranged(key, value, 0, 12, d.vibratoDepth, error);
    } else if (key == "vibratorate") {
      ok = ranged(key, value, 0, 100, d.vibratoRate, error);
    } else if (key == "arp") {
      // A second arp key replaces the first list instead of adding to it.
      d.arpeggio.clear();
      size_t start = 0;
      // With "<=", an empty last piece is still looked at: "0,4," ends with an empty value and
      // fails, as does "arp=" alone. For "0,4,7" the pieces start at 0, 2 and 4, and the next
      // start, 6, is past the size of 5.
      while (ok && start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) comma = value.size();
        float semis = 0;
        ok = ranged("arp", value.substr(start, comma - start), -48, 48, semis, error);
        d.arpeggio.push_back(semis);
        start = comma + 1;
      }
    } else if (key == "arpstep") {
      ok = ranged(key, value, 0.001f, 10, d.arpeggioStep, error);
    } else if (key == "arponce") {
      ok = value == "0" || value == "1";
      d.arpeggioOnce = value == "1";
      if (!ok) error = "arponce must be 0 or 1";
    } else if (key == "length") {
      ok = ranged(key, value, 0.001f, 60, d.length, error);
      haveLength = ok;
    } else if (key == "vol") {
      ok = ranged(key, value, 0, 1, d.volume, error);
    } else if (key == "lowpass") {
      ok = ranged(key, value, 0, 20000, d.lowpass, error);
    } else if (key == "seed") {
      ok = seedValue(value, d.seed, error);
    } else if (key == "lufs") {
      // The range leaves out 0, which normalise() takes as "leave the level alone".
      ok = ranged(key, value, -40, -6, d.lufs, error);
    } else if (key == "loop") {
      ok = value == "0" || value == "1";
      d.loop = value == "1";
      if (!ok) error = "loop must be 0 or 1";
    } else {
      ok = false;
      error = "unknown sound setting " + quoted(key);
    }
    if (!ok) return fail();
  }
  if (!haveLength) {
    error = "a sound needs a length";
    return fail();
  }
  out = std::move(d);
  return true;
}

// Reads the piece line by line into a local description and replaces `out` only when all of it is
// good. A voice must be defined above the first line that gives it notes.
bool Synth::parseMusic(std::string_view text, MusicDesc& out, std::string* errorOut) {
  MusicDesc d;
  // The text holds no name for the piece, so the one the caller put into `out` is carried over.
  d.name = out.name;
  std::string error;
  TextLines lines(text);
  auto fail = [&] {
    if (errorOut) *errorOut = "line " + std::to_string(lines.number()) + ": " + error;
    return false;
  };
  // The pointer reaches into d.voices, and a later push_back may move the voices, so it is used
  // only within the line that asked for it.
  auto findVoice = [&](std::string_view name) -> MusicVoice* {
    for (MusicVoice& v : d.voices) {
      if (v.name == name) return &v;
    }
    return nullptr;
  };
  std::string_view line;
  while (lines.next(line)) {
    line = Synth::stripComment(line);
    const auto w = words(line);
    if (w.empty()) continue;
    if (w[0] == "tempo") {
      if (w.size() != 2 || !ranged("tempo", w[1], 20, 400, d.tempo, error)) {
        // With a wrong word count ranged() never ran and left no message; otherwise its own
        // message stands.
        if (w.size() != 2) error = "tempo needs one number";
        return fail();
      }
    } else if (w[0] == "step") {
      long n = 0;
      // The prefix test comes before substr(2), which would throw on an empty word.
      if (w.size() != 2 || w[1].substr(0, 2) != "1/" || !toInt(w[1].substr(2), n) || n < 1 || n > 64) {
        error = "step needs a note value such as 1/16";
        return fail();
      }
      d.stepDivision = static_cast<int>(n);
    } else if (w[0] == "loop") {
      if (w.size() != 1) {
        error = "loop takes nothing";
        return fail();
      }
      d.loop = true;
    } else if (w[0] == "lufs") {
      if (w.size() != 2 || !ranged("lufs", w[1], -40, -6, d.lufs, error)) {
        if (w.size() != 2) error = "lufs needs one number";
        return fail();
      }
    } else if (w[0] == "voice") {
      if (w.size() < 3) {
        error = "voice needs a name and a waveform";
        return fail();
      }
      if (findVoice(w[1])) {
        error = "voice " + quoted(w[1]) + " is defined twice";
        return fail();
      }
      MusicVoice v;
      v.name = std::string(w[1]);
      if (!waveformFromName(w[2], v.wave)) {
        error = "wave must be square, triangle, saw, sine or noise, not " + quoted(w[2]);
        return fail();
      }
      // Set before the keys are read, so a seed= setting overrides it. By default each voice gets
      // its own number, starting from 1.
      v.seed = static_cast<uint32_t>(d.voices.size() + 1);
      for (size_t i = 3; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string_view::npos || eq == 0) {
          error = "expected key=value, not " + quoted(w[i]);
          return fail();
        }
        if (!voiceKey(v, w[i].substr(0, eq), w[i].substr(eq + 1), error)) return fail();
      }
      d.voices.push_back(std::move(v));
    } else {
      // Split at the colon and not by words, so "lead:C4", "lead: C4" and "lead : C4" all read the
      // same.
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        error = "expected tempo, step, loop, lufs, voice or \"<voice>: notes\", not " + quoted(w[0]);
        return fail();
      }
      const auto nameWords = words(line.substr(0, colon));
      MusicVoice* v = nameWords.size() == 1 ? findVoice(nameWords[0]) : nullptr;
      if (!v) {
        error = "notes for an undefined voice " + quoted(line.substr(0, colon));
        return fail();
      }
      if (!appendSequence(*v, line.substr(colon + 1), error)) return fail();
    }
  }
  // This check and the next concern the whole piece, so their messages carry no line number.
  if (d.totalSteps() == 0) {
    error = "the piece has no notes";
    if (errorOut) *errorOut = error;
    return false;
  }
  // framesFor() caps at the same 600 seconds, so a longer piece would be cut short when rendered.
  if (d.lengthSeconds() > 600) {
    if (errorOut) *errorOut = "the piece is longer than ten minutes";
    return false;
  }
  out = std::move(d);
  return true;
}

}  // namespace engine
