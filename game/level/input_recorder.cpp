#include "game/level/input_recorder.h"

#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/core/level_report.h"

namespace game {
namespace {

struct Recording {
  std::string lines;
  bool installed = false;
  engine::Engine* engine = nullptr;
};

Recording& recording() {
  static Recording r;
  return r;
}

// Every action the hero and the level read, the pause key's too: a run that paused and resumed
// replays only with its pauses (the level's frames go on counting under the pause panel).
void recordFrame() {
  const int64_t frame = LevelReport::frame();
  if (frame < 0) return;
  Recording& r = recording();
  for (int i = 0; i < static_cast<int>(engine::Action::Count); ++i) {
    const auto a = static_cast<engine::Action>(i);
    // A press and a release in one frame keep their order: down first.
    if (engine::Input::getActionDown(a)) {
      r.lines += std::to_string(frame) + " action " + std::string(engine::actionName(a)) + " down\n";
    }
    if (engine::Input::getActionUp(a)) {
      r.lines += std::to_string(frame) + " action " + std::string(engine::actionName(a)) + " up\n";
    }
  }
}

}  // namespace

void InputRecorder::install(engine::Engine& engine) {
  Recording& r = recording();
  if (r.installed && r.engine == &engine) return;
  r.installed = true;
  r.engine = &engine;
  engine.hooks().input.push_back(&recordFrame);
}

std::string InputRecorder::text() {
  return "# recorded by brickland --record: frame, action, down/up (frame 0 is the level's first frame)\n" +
         recording().lines;
}

bool InputRecorder::write(const std::string& path, std::string* why) {
  std::string reason;
  if (!engine::writeFileReplacing(path, text(), reason)) {
    engine::Log::error("[record] could not write " + path + ": " + reason);
    if (why) *why = reason;
    return false;
  }
  return true;
}

void InputRecorder::clear() {
  recording().lines.clear();
}

}  // namespace game
