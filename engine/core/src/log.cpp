/*
 * Filters log lines by level, masks secrets in them and delivers them to stderr, a replaceable
 * sink, or both. The settings live in one shared state behind a mutex. A LogCapture installs
 * itself as the sink and collects lines for later queries until it is destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/log_redactor.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel level = LogLevel::Info;
  Log::Sink sink;
  bool echo = true;
};

LogState& state() {
  // Built on first use, so logging also works from the initialisers of other static objects.
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I ";
    case LogLevel::Warning: return "W ";
    case LogLevel::Error: return "E ";
    case LogLevel::Off: break;
  }
  return "";
}

// The most recently created capture, which is the one that may clear the sink.
LogCapture* g_capture = nullptr;

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  Sink sink;
  bool echo;
  {
    // Settings are copied under the lock and used after it is released, so a sink can call Log
    // itself without deadlocking on this mutex.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (level < s.level || level == LogLevel::Off) return;
    sink = s.sink;
    echo = s.echo;
  }
  // The one road to the outside: whoever wrote the line, its secrets are masked here.
  const std::string clean = LogRedactor::redact(text);
  if (echo) {
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(clean.size()), clean.data());
  }
  if (sink) sink(level, clean);
}

void Log::setLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().level = level;
}

LogLevel Log::level() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().level;
}

void Log::setSink(Sink sink, bool echo) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sink = std::move(sink);
  state().echo = echo;
}

void Log::clearSink() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sink = nullptr;
  state().echo = true;
}

LogCapture::LogCapture(bool echo) {
  g_capture = this;
  // The sink holds a pointer to this capture, so the destructor has to uninstall it before lines_
  // goes away.
  Log::setSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); },
               echo);
}

LogCapture::~LogCapture() {
  // An older capture that ends after a newer one took over leaves the newer sink alone. Clearing
  // does not bring back an earlier sink.
  if (g_capture == this) {
    g_capture = nullptr;
    Log::clearSink();
  }
}

// Searches lines as delivered, after level filtering and masking, so a masked secret is not found
// by its original text.
bool LogCapture::contains(std::string_view fragment) const {
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::containsExact(std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.text == text) return true;
  }
  return false;
}

size_t LogCapture::count(LogLevel level) const {
  size_t n = 0;
  for (const Line& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
