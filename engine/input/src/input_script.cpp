/*
 * Builds a list of scripted input events kept in frame order, either through chained calls that
 * add one or two events each, or from text with one command per line. Both routes end in add(),
 * which keeps the order as it goes. parse() instead switches that ordering off on a private
 * script, sorts once at the end, and hands the result over only when the whole text was accepted.
 * loadFile() reads a file, passes its text to parse() and logs whichever step failed.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/excerpt.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text_lines.h"

namespace engine {
namespace {

// Limits both the start frame and the hold length read from text. Their sum is at most 2000000000,
// which still fits a 32-bit long.
constexpr long kMaxFrame = 1000000000L;
constexpr int kMaxPointerId = 1000;

// The words are views into line, so they are valid only as long as the text behind it. Carriage
// returns count as blanks, so files with Windows line ends parse the same.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave start at the end of the line; the test keeps that from becoming an
    // empty word.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be the number: "12x" fails because p stops at the x. out is written only on
// success.
bool parseLong(std::string_view w, long& out, long min, long max) {
  long v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || p != w.data() + w.size() || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseFloat(std::string_view w, float& out) {
  // from_chars for floats is not everywhere yet; strtof on a bounded copy is.
  const std::string s(w);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // Rejects leftovers such as "1.5px", and also "inf", "nan" and overflowing values, which strtof
  // accepts as input.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

void InputScript::add(ScriptedInputEvent e) {
  // In order (the usual case): appended. Otherwise inserted after every event of the same or an
  // earlier frame, so events of one frame keep the order they were added in.
  if (unsorted_ || events_.empty() || events_.back().frame <= e.frame) {
    events_.push_back(e);
    return;
  }
  // upper_bound finds the first event of a later frame: adding frame 3 to 1, 3, 3, 5 inserts
  // before the 5. The search needs a sorted list, which is why unsorted_ scripts take the branch
  // above.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](long f, const ScriptedInputEvent& x) { return f < x.frame; });
  events_.insert(it, e);
}

InputScript& InputScript::key(long frame, Key k, bool down) {
  ScriptedInputEvent e;
  e.frame = frame;
  e.kind = ScriptedInputEvent::Kind::Key;
  e.key = k;
  e.down = down;
  add(e);
  return *this;
}

// holdKey(10, k, 3) presses in frame 10 and releases in frame 13. A negative length counts as 0:
// both events land in one frame, and the press stays first because add() keeps the order within a
// frame.
InputScript& InputScript::holdKey(long frame, Key k, long frames) {
  key(frame, k, true);
  return key(frame + std::max(frames, 0L), k, false);
}

InputScript& InputScript::action(long frame, Action a, bool down) {
  ScriptedInputEvent e;
  e.frame = frame;
  e.kind = ScriptedInputEvent::Kind::Action;
  e.action = a;
  e.down = down;
  add(e);
  return *this;
}

InputScript& InputScript::holdAction(long frame, Action a, long frames) {
  action(frame, a, true);
  return action(frame + std::max(frames, 0L), a, false);
}

InputScript& InputScript::pointerDown(long frame, int id, Vec2 position) {
  ScriptedInputEvent e;
  e.frame = frame;
  e.kind = ScriptedInputEvent::Kind::PointerDown;
  e.pointerId = id;
  e.position = position;
  add(e);
  return *this;
}

InputScript& InputScript::pointerMove(long frame, int id, Vec2 position) {
  ScriptedInputEvent e;
  e.frame = frame;
  e.kind = ScriptedInputEvent::Kind::PointerMove;
  e.pointerId = id;
  e.position = position;
  add(e);
  return *this;
}

InputScript& InputScript::pointerUp(long frame, int id, Vec2 position) {
  ScriptedInputEvent e;
  e.frame = frame;
  e.kind = ScriptedInputEvent::Kind::PointerUp;
  e.pointerId = id;
  e.position = position;
  add(e);
  return *this;
}

// Reads the last element, so it relies on the list being sorted. An empty script gives -1, below
// the smallest frame parse() accepts.
long InputScript::lastFrame() const {
  return events_.empty() ? -1 : events_.back().frame;
}

bool InputScript::parse(std::string_view text, InputScript& out, std::string* error) {
  // Events are appended as read and sorted once at the end (a stable sort, so the events of one frame
  // keep their order): inserting each in place is quadratic for a script written backwards.
  InputScript result;
  result.unsorted_ = true;
  TextLines lines(text);
  // Returns false so that each error path can be a single return; lines.number() supplies the line
  // being read.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lines.number()) + ": " + why;
    return false;
  };
  std::string_view line;
  while (lines.next(line)) {
    // A line holding nothing but a comment becomes empty here and is skipped below.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = splitWords(line);
    if (w.empty()) continue;
    // Guarantees that w[0] to w[3] exist for all the code below.
    if (w.size() < 4) return fail("expected <frame> <device> <target> <what>");
    long frame = 0;
    if (!parseLong(w[0], frame, 0, kMaxFrame)) return fail("bad frame number " + excerpt(w[0]));
    const std::string_view device = w[1];
    const std::string_view what = w[3];

    if (device == "key" || device == "action") {
      // Names with blanks ("left shift") are written with an underscore here.
      std::string name(w[2]);
      std::replace(name.begin(), name.end(), '_', ' ');
      Key k = Key::Unknown;
      Action a = Action::Left;
      if (device == "key") {
        k = keyFromName(name);
        if (k == Key::Unknown) return fail("no key named " + excerpt(name));
      } else if (!actionFromName(name, a)) {
        return fail("no action named " + excerpt(name));
      }
      // -1 means a plain down or up; 0 or more is a length for holdKey() or holdAction(), so "hold
      // 0" is valid.
      long hold = -1;
      bool down = false;
      if (what == "down" || what == "up") {
        if (w.size() != 4) return fail("unexpected words after " + excerpt(what));
        down = what == "down";
      } else if (what == "tap") {
        if (w.size() != 4) return fail("unexpected words after \"tap\"");
        // "5 key z tap" presses in frame 5 and releases in frame 6.
        hold = 1;
      } else if (what == "hold") {
        if (w.size() != 5 || !parseLong(w[4], hold, 0, kMaxFrame)) return fail("\"hold\" needs a number of frames");
      } else {
        return fail("expected down, up, tap or hold, not " + excerpt(what));
      }
      if (device == "key") {
        if (hold >= 0) {
          result.holdKey(frame, k, hold);
        } else {
          result.key(frame, k, down);
        }
      } else if (hold >= 0) {
        result.holdAction(frame, a, hold);
      } else {
        result.action(frame, a, down);
      }
    } else if (device == "pointer") {
      long id = 0;
      if (!parseLong(w[2], id, 0, kMaxPointerId)) return fail("bad pointer id " + excerpt(w[2]));
      Vec2 p;
      // The size test comes first, so w[4] and w[5] are not read on a short line. "up" needs a
      // position too.
      if (w.size() != 6 || !parseFloat(w[4], p.x) || !parseFloat(w[5], p.y)) {
        return fail("pointer events need an x and a y");
      }
      if (what == "down") {
        result.pointerDown(frame, static_cast<int>(id), p);
      } else if (what == "move") {
        result.pointerMove(frame, static_cast<int>(id), p);
      } else if (what == "up") {
        result.pointerUp(frame, static_cast<int>(id), p);
      } else {
        return fail("expected down, move or up, not " + excerpt(what));
      }
    } else {
      return fail("expected key, action or pointer, not " + excerpt(device));
    }
  }
  std::stable_sort(result.events_.begin(), result.events_.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  // Cleared before the move, so that events added to out later are inserted in order again.
  result.unsorted_ = false;
  out = std::move(result);
  return true;
}

bool InputScript::loadFile(const std::string& path, InputScript& out) {
  std::string text, why;
  if (!readRegularFile(path, kMaxScriptBytes, text, why)) {
    Log::error("[input] cannot read input script " + path + ": " + why);
    return false;
  }
  std::string error;
  if (!parse(text, out, &error)) {
    // The parse error already starts with "line N: ", hence the comma after the path.
    Log::error("[input] " + path + ", " + error);
    return false;
  }
  return true;
}

}  // namespace engine
