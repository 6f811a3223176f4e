// The brickland program: parses the command line and runs the game loop.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/window.h"
#include "engine/render/texture.h"
#include "engine/render/testbed_scenes.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "game/level/level_dump.h"
#include "game/monetisation/orb_hooks.h"
#include "game/scenes/scenes.h"

namespace {

const char* kUsage =
    "brickland - a side-scrolling platform game\n"
    "\n"
    "usage: brickland [options]\n"
    "  --headless           run without a window, drawing nothing\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    save the frame as a PNG after --frames N (or 2) frames, then stop;\n"
    "                       headless runs draw it offscreen\n"
    "  --scene NAME         start in the scene NAME (e.g. testbed.sprites) instead of the game\n"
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
  std::string screenshot;
  std::string startScene;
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
    } else if (!std::strcmp(a, "--screenshot")) {
      screenshot = value(a);
    } else if (!std::strcmp(a, "--scene")) {
      startScene = value(a);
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
  if (!screenshot.empty() && frames < 0) frames = 2;

  engine::Engine engine;
  engine::Input::install(engine);
  game::registerScenes();
  game::InstallOrbHooks();
  engine::registerTestbedScenes();
  if (startScene.empty()) startScene = game::kStartScene;
  if (!engine::SceneManager::hasScene(startScene)) {
    std::fprintf(stderr, "brickland: no scene named %s\n", startScene.c_str());
    return 2;
  }
  engine::App app(engine);
  // The display comes before the scene, so the scene lays out against the real window size.
  std::unique_ptr<engine::DisplayBackend> display;
  if (!headless) {
    display = engine::createWindowBackend();
    if (!display) engine::Log::warning("[app] no window could be opened; running headless");
  }
  // Sound only with a window; headless runs keep the same timing on the null mixer.
  engine::AudioSystem::install(engine, display == nullptr);
  if (!display && !screenshot.empty()) display = engine::createOffscreenBackend(1280, 720);
  engine::DisplayBackend* shown = display.get();
  std::shared_ptr<engine::Texture> shot;
  if (shown && !screenshot.empty()) {
    // Read the frame back at the end of its drawing stage, before a window presents it.
    engine.hooks().draw.push_back([shown, &shot, frames, drawn = 0L]() mutable {
      if (++drawn == frames) shot = shown->capture();
    });
  }
  if (display) app.setBackend(std::move(display));
  engine::SceneManager::loadSceneNow(startScene);
  const long ran = app.run(frames);
  engine::AudioSystem::shutdown();  // the device closes before SDL does
  if (!screenshot.empty()) {
    if (!shot || !shot->savePng(screenshot)) {
      std::fprintf(stderr, "brickland: could not save the screenshot %s\n", screenshot.c_str());
      return 1;
    }
    engine::Log::info("[app] saved " + screenshot);
  }
  engine::Log::info("[app] ran " + std::to_string(ran) + " frames");
  return 0;
}
