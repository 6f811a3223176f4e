#include "game/core/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

struct State {
  std::vector<ReportEvent> events;
  std::map<std::string, int, std::less<>> counts;  // events by name, asked every frame by runners
  std::vector<std::pair<int, LevelReport::Listener>> listeners;
  int nextListener = 1;
  std::vector<std::pair<std::string, LevelReport::Provider>> providers;
  bool haveOrigin = false;
  int64_t origin = 0;  // Time::frameCount() of frame 0
};

State& state() {
  static State s;
  return s;
}

nlohmann::ordered_json valueJson(const ReportValue& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, double>) {
          // JSON has no NaN or infinity: such a value is reported as null.
          if (!std::isfinite(x)) return nullptr;
          return x;
        } else {
          return x;
        }
      },
      v.value());
}

}  // namespace

const ReportValue* ReportEvent::field(std::string_view fieldName) const {
  for (const ReportField& f : fields) {
    if (f.name == fieldName) return &f.value;
  }
  return nullptr;
}

void LevelReport::record(std::string_view name, std::initializer_list<ReportField> fields) {
  record(name, std::vector<ReportField>(fields));
}

void LevelReport::record(std::string_view name, std::vector<ReportField> fields) {
  State& s = state();
  s.events.push_back(ReportEvent{std::string(name), frame(), std::move(fields)});
  ++s.counts[s.events.back().name];
  // A listener may add or remove listeners, or record further events: work on copies.
  const ReportEvent event = s.events.back();
  const auto listeners = s.listeners;
  for (const auto& [id, fn] : listeners) {
    if (fn) fn(event);
  }
}

const std::vector<ReportEvent>& LevelReport::events() {
  return state().events;
}

int LevelReport::count(std::string_view name) {
  const auto& counts = state().counts;
  const auto it = counts.find(name);
  return it == counts.end() ? 0 : it->second;
}

int64_t LevelReport::frame() {
  const State& s = state();
  const auto now = static_cast<int64_t>(engine::Time::frameCount());
  if (!s.haveOrigin) return now;
  return now - s.origin;
}

void LevelReport::levelSceneBuilt() {
  State& s = state();
  if (s.haveOrigin) return;
  s.haveOrigin = true;
  // Scenes are built between frames (or before the first), so the level's first frame is the next.
  s.origin = static_cast<int64_t>(engine::Time::frameCount()) + 1;
}

int LevelReport::addListener(Listener listener) {
  State& s = state();
  const int id = s.nextListener++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void LevelReport::removeListener(int id) {
  auto& l = state().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void LevelReport::setProvider(std::string name, Provider provider) {
  auto& p = state().providers;
  for (auto& entry : p) {
    if (entry.first == name) {
      entry.second = std::move(provider);
      return;
    }
  }
  p.emplace_back(std::move(name), std::move(provider));
}

void LevelReport::removeProvider(std::string_view name) {
  auto& p = state().providers;
  p.erase(std::remove_if(p.begin(), p.end(), [&](const auto& e) { return e.first == name; }), p.end());
}

void LevelReport::build(nlohmann::ordered_json& out) {
  out = nlohmann::ordered_json::object();
  const bool haveEngine = engine::Engine::exists();
  out["frames"] = engine::Time::frameCount();
  out["gameTime"] = engine::Time::time();
  out["scene"] = haveEngine ? engine::SceneManager::activeScene().name() : std::string();
  out["level"] = GameManager::Instance().CurrentLevel;
  out["timeScale"] = engine::Time::timeScale();
  // Copy: a provider may (un)register providers.
  const auto providers = state().providers;
  for (const auto& [name, fn] : providers) {
    if (!fn) continue;
    try {
      fn(out);
    } catch (const std::exception& e) {
      engine::Log::error("[report] provider " + name + ": " + e.what());
    }
  }
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const ReportEvent& e : state().events) {
    nlohmann::ordered_json j;
    j["name"] = e.name;
    j["frame"] = e.frame;
    for (const ReportField& f : e.fields) {
      if (f.name == "name" || f.name == "frame") continue;  // the event's own members win
      j[f.name] = valueJson(f.value);
    }
    events.push_back(std::move(j));
  }
  out["events"] = std::move(events);
  // The keys come sorted and unique, so they are appended as they come: keying the object one by one
  // searches its members each time, which is quadratic for a store of many keys.
  nlohmann::ordered_json saved = nlohmann::ordered_json::object();
  auto& members = saved.get_ref<nlohmann::ordered_json::object_t&>();
  using Members = nlohmann::ordered_json::object_t::Container;
  engine::Preferences& prefs = engine::Preferences::instance();
  const std::vector<std::string> keys = prefs.keys();
  members.reserve(keys.size());
  for (const std::string& key : keys) {
    nlohmann::ordered_json value;
    switch (prefs.kindOf(key)) {
      case engine::Preferences::ValueKind::Unknown:
        value = nullptr;  // stored with a kind this program does not know
        break;
      case engine::Preferences::ValueKind::Int:
        value = prefs.getInt64(key);
        break;
      case engine::Preferences::ValueKind::Float:
        value = prefs.getFloat(key);
        break;
      case engine::Preferences::ValueKind::String:
        value = prefs.getString(key);
        break;
      case engine::Preferences::ValueKind::None:
        continue;
    }
    members.Members::emplace_back(key, std::move(value));
  }
  out["saved"] = std::move(saved);
}

std::string LevelReport::toJson(int indent) {
  nlohmann::ordered_json j;
  build(j);
  // Texts come from code and maps; never let a stray byte make the whole report unreadable.
  return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool LevelReport::write(const std::string& path, std::string* why) {
  const std::string text = toJson(2) + "\n";
  if (path == "-") {
    std::cout << text << std::flush;
    if (std::cout) return true;
    if (why) *why = "standard output could not be written";
    return false;
  }
  std::string reason;
  if (!engine::writeFileReplacing(path, text, reason)) {
    engine::Log::error("[report] could not write " + path + ": " + reason);
    if (why) *why = reason;
    return false;
  }
  return true;
}

void LevelReport::clearEvents() {
  state().events.clear();
  state().counts.clear();
}

void LevelReport::resetForTests() {
  state() = State{};
}

}  // namespace game
