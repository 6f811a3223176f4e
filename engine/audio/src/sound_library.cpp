/*
 * Keeps a process-wide map of named sounds and music pieces and turns their descriptions into
 * clips. load() parses a folder's text files and add() stores each result; clip() makes the clip
 * at the first request and keeps it beside the description. Samples come later, when something
 * asks the clip for them: synthesizeAll() does so on the calling thread, synthesizeInBackground()
 * on one worker thread. The map has no lock, so calls that touch it must not overlap; the worker
 * gets its own list of clips and never reads the map.
 */
#include "engine/audio/sound_library.h"

#include <atomic>
#include <map>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/text_lines.h"
#include "engine/storage/resources.h"

namespace engine {
namespace {

struct Entry {
  std::variant<SoundDesc, MusicDesc> desc;
  AudioClipRef clip;
};

// std::less<> lets find() take a string_view without building a std::string, and the map's order
// makes names() come out sorted.
std::map<std::string, Entry, std::less<>>& entries() {
  static std::map<std::string, Entry, std::less<>> e;
  return e;
}

int64_t framesOf(const Entry& e) {
  if (const auto* s = std::get_if<SoundDesc>(&e.desc)) return Synth::framesFor(s->length);
  return Synth::framesFor(std::get<MusicDesc>(e.desc).lengthSeconds());
}

// The clip knows its length now; its samples are synthesized when something first needs them (the
// sound device), so a silent run never pays for them.
AudioClipRef makeClip(const Entry& e) {
  std::string name = std::visit([](const auto& d) { return d.name; }, e.desc);
  // The closure owns a copy of the description, so it can still render after add() has replaced
  // the entry or clear() has dropped it.
  auto desc = e.desc;
  return AudioClip::deferred(std::move(name), framesOf(e), [desc = std::move(desc)] {
    if (const auto* s = std::get_if<SoundDesc>(&desc)) return AudioClip::toPcm(Synth::renderSound(*s));
    return AudioClip::toPcm(Synth::renderMusic(std::get<MusicDesc>(desc)));
  });
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Joins at exit before the synthesizer's tables go (they are made before the worker starts).
struct Worker {
  std::thread thread;
  std::atomic<bool> stop{false};
  ~Worker() { join(); }
  void join() {
    // The worker looks at this flag between clips, so one already being rendered is finished
    // first. It drops back afterwards so that a later thread can run.
    stop = true;
    if (thread.joinable()) thread.join();
    stop = false;
  }
};

Worker& worker() {
  static Worker w;
  return w;
}

}  // namespace

bool SoundLibrary::load(std::string_view folder) {
  bool clean = true;
  const std::string base(folder);
  const std::string soundsPath = base + "/sounds.txt";
  int count = 0;
  if (auto text = Resources::readText(soundsPath)) {
    TextLines lines(*text);
    std::string_view line;
    while (lines.next(line)) {
      line = Synth::stripComment(line);
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      SoundDesc d;
      std::string error;
      if (!Synth::parseSound(line, d, &error)) {
        Log::error("[audio] " + soundsPath + " line " + std::to_string(lines.number()) + ": " + error);
        // A bad line is skipped and the rest still load; only the final result turns false.
        clean = false;
        continue;
      }
      add(std::move(d));
      ++count;
    }
  } else {
    clean = false;
  }
  const std::string musicFolder = base + "/music";
  for (const std::string& file : Resources::list(musicFolder)) {
    if (!endsWith(file, ".txt")) continue;
    const std::string path = musicFolder + "/" + file;
    auto text = Resources::readText(path);
    if (!text) {
      clean = false;
      continue;
    }
    MusicDesc d;
    // "theme.txt" becomes "theme"; parseMusic() keeps the name it finds in d.
    d.name = file.substr(0, file.size() - 4);
    std::string error;
    if (!Synth::parseMusic(*text, d, &error)) {
      Log::error("[audio] " + path + ", " + error);
      clean = false;
      continue;
    }
    add(std::move(d));
    ++count;
  }
  return clean && count > 0;
}

void SoundLibrary::add(SoundDesc desc) {
  // Copied first, because the right side below moves desc away before the map is indexed. A name
  // added twice replaces the entry and resets its clip.
  std::string name = desc.name;
  entries()[name] = Entry{std::move(desc), nullptr};
}

void SoundLibrary::add(MusicDesc desc) {
  std::string name = desc.name;
  entries()[name] = Entry{std::move(desc), nullptr};
}

bool SoundLibrary::has(std::string_view name) {
  return entries().find(name) != entries().end();
}

AudioClipRef SoundLibrary::clip(std::string_view name) {
  auto it = entries().find(name);
  if (it == entries().end()) {
    Log::error("[audio] no sound named \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (!it->second.clip) it->second.clip = makeClip(it->second);
  return it->second.clip;
}

void SoundLibrary::synthesizeAll() {
  for (auto& [name, e] : entries()) {
    if (!e.clip) e.clip = makeClip(e);
    e.clip->pcm();
  }
}

void SoundLibrary::synthesizeInBackground() {
  std::vector<AudioClipRef> todo;
  for (auto& [name, e] : entries()) {
    if (!e.clip) e.clip = makeClip(e);
    if (!e.clip->rendered()) todo.push_back(e.clip);
  }
  // A finished thread stays joinable until joined, so another call starts nothing before
  // waitForBackground() or clear() has joined this one.
  if (todo.empty() || worker().thread.joinable()) return;
  // The synthesizer's shared tables exist before the worker, so they outlive it at exit.
  Synth::renderSound(SoundDesc{.name = "warm", .wave = Waveform::Sine, .length = 0.001f});
  Worker& w = worker();
  w.thread = std::thread([&w, todo = std::move(todo)] {
    for (const AudioClipRef& clip : todo) {
      if (w.stop) return;
      clip->pcm();
    }
  });
}

void SoundLibrary::waitForBackground() {
  Worker& w = worker();
  if (!w.thread.joinable()) return;
  // Unlike Worker::join(), this leaves the flag down, so the whole list gets rendered.
  w.stop = false;
  w.thread.join();
}

double SoundLibrary::lengthOf(std::string_view name) {
  auto it = entries().find(name);
  if (it == entries().end()) return 0;
  return static_cast<double>(framesOf(it->second)) / Synth::kSampleRate;
}

std::vector<std::string> SoundLibrary::names() {
  std::vector<std::string> out;
  for (const auto& [name, e] : entries()) out.push_back(name);
  return out;
}

void SoundLibrary::clear() {
  worker().join();
  entries().clear();
}

}  // namespace engine
