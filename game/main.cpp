// The brickland program: parses the command line and runs the game loop.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "game/level/level_dump.h"
#include "game/scenes/scenes.h"

namespace {

const char* kUsage =
    "brickland - a side-scrolling platform game\n"
    "\n"
    "usage: brickland [options]\n"
    "  --headless           run without a window, drawing nothing\n"
    "  --frames N           stop after N frames\n"
    "  --data-dir DIR       keep saved progress and settings in DIR\n"
    "  --dump-level FILE    build the map FILE (.tmx) headless and print what was made, as JSON\n"
    "  --help               show this text\n";

bool parseInt(const char* text, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "brickland: %s needs a value\n", flag);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!std::strcmp(a, "--headless")) {
      headless = true;
    } else if (!std::strcmp(a, "--frames")) {
      if (!parseInt(value(a), frames)) {
        std::fprintf(stderr, "brickland: --frames needs a whole number of frames\n");
        return 2;
      }
    } else if (!std::strcmp(a, "--data-dir")) {
      engine::UserData::setDirectory(value(a));
    } else if (!std::strcmp(a, "--dump-level")) {
      const char* file = value(a);
      engine::Engine engine;
      return game::dumpLevel(file, std::cout);
    } else {
      std::fprintf(stderr, "brickland: unknown option %s (see --help)\n", a);
      return 2;
    }
  }
  (void)headless;  // every run is headless until the window backend exists

  engine::Engine engine;
  game::registerScenes();
  engine::SceneManager::loadSceneNow(game::kStartScene);
  engine::App app(engine);
  const long ran = app.run(frames);
  engine::Log::info("[app] ran " + std::to_string(ran) + " frames");
  return 0;
}
