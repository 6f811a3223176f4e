// The brickland program: parses the command line and runs the game loop.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/excerpt.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/app.h"
#include "engine/platform/window.h"
#include "engine/render/texture.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "engine/testbed/testbed_scenes.h"
#include "game/controls/control_settings.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/player_settings.h"
#include "game/core/static_strings.h"
#include "game/level/input_recorder.h"
#include "game/level/level_dump.h"
#include "game/level/map_loader.h"
#include "game/monetisation/channel_choice.h"
#include "game/scenes/desktop_test_sdk.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/orb_hooks.h"
#include "game/scenes/scenes.h"
#include "game/ui/game_menus_controller.h"

namespace {

// The defaults named in this text are written by hand: the 2 screenshot frames and level 1 are set
// in main, so a change there needs one here too.
const char* kUsage =
    "brickland - a side-scrolling platform game\n"
    "\n"
    "usage: brickland [options]\n"
    "  --headless           run without a window, drawing nothing\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    save the frame as a PNG after --frames N (or 2) frames, then stop;\n"
    "                       headless runs draw it offscreen (with --until: the last frame)\n"
    "  --scene NAME         start in the scene NAME (e.g. testbed.sprites) instead of the game\n"
    "  --data-dir DIR       keep saved progress and settings in DIR\n"
    "  --dump-level FILE    build the map FILE (.tmx) headless and print what was made, as JSON\n"
    "  --channel NAME       bind the publisher SDK channel NAME (e.g. Test, Orb; a name or a number);\n"
    "                       desktop builds bind Test without it\n"
    "  --level N            start in the level scene at level N (1-80), skipping the menus\n"
    "  --map FILE.tmx       play this map file (tilesets beside it) as the current level;\n"
    "                       the level number comes from --level (default 1)\n"
    "  --input FILE         play a scripted input from the level's first frame (frame 0); without\n"
    "                       --level or --map, from the start scene's first frame (the menus too)\n"
    "  --until EVENT        stop at the first finish, death, gameover, timeout or panel\n"
    "                       (any panel shown), or when --frames runs out\n"
    "  --report FILE        at exit write a JSON report of the run to FILE (- for standard output)\n"
    "  --record FILE        at exit write the keyboard and gamepad actions of the level as an input\n"
    "                       script (frames kept at 1/60 s, so --input FILE replays it headless)\n"
    "  --advert-interval S  seconds between two simulated interstitials of the desktop test channel\n"
    "                       (default 120, none before a level is finished; 0: one at every point)\n"
    "  --help               show this text\n";

// Reads a whole decimal number of 0 or more and leaves `out` untouched on failure. "12" gives 12;
// "12x" fails because `end` stops at the x, "-3" because it is negative, and a number too large
// for long through errno.
bool parseInt(const char* text, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would make a good number
  // fail.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// Options are parsed and checked first, then the engine, display, sound and settings are set up,
// the scene is loaded, the loop runs and the output files are written. The exit status is 2 for a
// bad option, input script or scene name, and 1 when a map is missing, a level cannot be built or
// an output cannot be written.
int main(int argc, char** argv) {
  bool headless = false;
  // -1 means the option was not given; parseInt never yields a negative number, so the two cannot
  // be confused.
  long frames = -1;
  std::string screenshot;
  std::string startScene;
  std::optional<QGame::AppChannel> channel;
  long level = -1;
  std::string mapFile;
  std::string inputFile;
  std::string until;
  std::string reportFile;
  std::string recordFile;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the argument after the option and moves `i` onto it, so the loop's own step goes on to
    // the next option. It does not look at what it takes: in "--frames --headless" the second word
    // becomes the value, which parseInt then refuses. A missing value ends the program here.
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "brickland: %s needs a value\n", flag);
        std::exit(2);
      }
      // An empty name is always a slip (an unset shell variable): never read as "nothing" or "here".
      if (argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "brickland: %s needs a value, not an empty text\n", flag);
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
      // Takes effect during parsing, so it is in place well before the settings are loaded further
      // down.
      engine::UserData::setDirectory(value(a));
    } else if (!std::strcmp(a, "--channel")) {
      const char* name = value(a);
      channel = game::parseChannelName(name);
      if (!channel) {
        std::fprintf(stderr, "brickland: --channel %s is no channel (%s)\n", engine::excerpt(name).c_str(),
                     game::channelNamesList().c_str());
        return 2;
      }
    } else if (!std::strcmp(a, "--level")) {
      // The range is tested only after a successful parse, and one message serves both failures.
      // The limit also makes the later cast to int lossless.
      if (!parseInt(value(a), level) || level < 1 || level > game::StaticStrings::LevelsCount) {
        std::fprintf(stderr, "brickland: --level needs a level number from 1 to %d\n",
                     game::StaticStrings::LevelsCount);
        return 2;
      }
    } else if (!std::strcmp(a, "--map")) {
      mapFile = value(a);
    } else if (!std::strcmp(a, "--input")) {
      inputFile = value(a);
    } else if (!std::strcmp(a, "--until")) {
      until = value(a);
      // These words are compared with the names of report events during the run, so a misspelt one
      // would simply never stop it; hence the check here.
      if (until != "finish" && until != "death" && until != "gameover" && until != "timeout" && until != "panel") {
        std::fprintf(stderr, "brickland: --until needs one of finish, death, gameover, timeout, panel\n");
        return 2;
      }
    } else if (!std::strcmp(a, "--report")) {
      reportFile = value(a);
    } else if (!std::strcmp(a, "--record")) {
      recordFile = value(a);
    } else if (!std::strcmp(a, "--advert-interval")) {
      const char* text = value(a);
      char* end = nullptr;
      const float seconds = std::strtof(text, &end);
      // The setter is reached only when the whole text was read as a number: "30s" leaves `end` at
      // the s and is refused before the interval is touched. The setter's own false covers values
      // it does not accept.
      if (end == text || *end != '\0' || !game::DesktopTestSdk::setInterstitialInterval(seconds)) {
        std::fprintf(stderr, "brickland: --advert-interval needs a number of seconds (0 or more)\n");
        return 2;
      }
    } else if (!std::strcmp(a, "--dump-level")) {
      // Runs as soon as it is met: options after it are not read, and no window, sound or scene is
      // set up. The engine lives just for this block.
      const char* file = value(a);
      engine::Engine engine;
      const int built = game::dumpLevel(file, std::cout);
      // Output may sit in a buffer until now, so a full disk or closed pipe can show up only at
      // the flush; without this test the run could report success for a cut-off dump.
      if (!std::cout.flush()) {
        std::fprintf(stderr, "brickland: could not write the level dump to standard output\n");
        return 1;
      }
      return built;
    } else {
      std::fprintf(stderr, "brickland: unknown option %s (see --help)\n", engine::excerpt(a).c_str());
      return 2;
    }
  }
  // The capture hook compares its frame count with `frames`, which would never match -1. An
  // explicit --frames value is kept.
  if (!screenshot.empty() && frames < 0) frames = 2;
  if (!mapFile.empty()) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as not found instead of
    // throwing an exception.
    if (!std::filesystem::is_regular_file(mapFile, ec)) {
      std::fprintf(stderr, "brickland: map %s not found\n", mapFile.c_str());
      return 1;
    }
  }
  std::shared_ptr<engine::InputScript> script;
  if (!inputFile.empty()) {
    std::string text, why;
    // The script is read and parsed before the engine exists, so a bad one ends the run before a
    // window opens. The size limit bounds how much is read.
    if (!engine::readRegularFile(inputFile, engine::kMaxScriptBytes, text, why)) {
      std::fprintf(stderr, "brickland: cannot read the input script %s: %s\n", inputFile.c_str(), why.c_str());
      return 2;
    }
    script = std::make_shared<engine::InputScript>();
    std::string error;
    if (!engine::InputScript::parse(text, *script, &error)) {
      std::fprintf(stderr, "brickland: input script %s: %s\n", inputFile.c_str(), error.c_str());
      return 2;
    }
  }
  // Either option is enough: with --map alone `level` stays -1 and is turned into 1 where the
  // level is set.
  const bool playLevel = level > 0 || !mapFile.empty();
  if (playLevel && !startScene.empty()) {
    std::fprintf(stderr, "brickland: --scene cannot be combined with --level or --map\n");
    return 2;
  }

  // Called even without --channel, because desktop builds then still need their default channel
  // set.
  game::applyChannelChoice(channel);
  engine::Engine engine;
  engine::Input::install(engine);
  game::registerScenes();
  game::InstallOrbHooks();
  engine::registerTestbedScenes();
  if (playLevel) {
    // The current level and the scene options must be set before the scene is loaded below, as the
    // level is built during that load.
    game::GameManager::Instance().CurrentLevel = level > 0 ? static_cast<int>(level) : 1;
    game::gameSceneOptions().mapFile = mapFile;
    startScene = game::kGameSceneName;
  }
  // A run from the start scene plays the script from its first frame, through the menus.
  const bool scriptFromStart = script && !playLevel && startScene.empty();
  // In all other cases the game scene gets the script, or null when there is none.
  if (!scriptFromStart) game::gameSceneOptions().inputScript = script;
#ifndef NDEBUG
  game::gameSceneOptions().showFrameRate = !headless;
#endif
  // Filled in only now, because `scriptFromStart` above reads an empty name as "no --scene given".
  if (startScene.empty()) startScene = game::kStartScene;
  if (!engine::SceneManager::hasScene(startScene)) {
    std::fprintf(stderr, "brickland: no scene named %s\n", engine::excerpt(startScene).c_str());
    return 2;
  }
  engine::App app(engine);
  // The display comes before the scene, so the scene lays out against the real window size.
  std::unique_ptr<engine::DisplayBackend> display;
  if (!headless) {
    display = engine::createWindowBackend();
    // `display` stays null here, so the run goes on as a headless one, with silent sound as well.
    if (!display) engine::Log::warning("[app] no window could be opened; running headless");
  }
  // Sound only with a window; headless runs keep the same timing on the null mixer.
  engine::AudioSystem::install(engine, display == nullptr);
  if (engine::AudioSystem::backend() == engine::AudioBackend::Sdl) {
    // Heard: every sound is made once, on a worker, while the menus load; silent runs never make any.
    engine::SoundLibrary::load();
    engine::SoundLibrary::synthesizeInBackground();
  }
  // Also serves a run whose window could not be opened, so its screenshot is still drawn.
  if (!display && !screenshot.empty()) display = engine::createOffscreenBackend(1280, 720);
  // The player's settings, before the first scene: volumes, fullscreen and keys.
  game::PlayerSettings::load();
  game::ControlSettings::load();
  // Ownership moves to the app on the next line; this plain pointer is kept for the capture hook
  // and is null when nothing draws.
  engine::DisplayBackend* shown = display.get();
  if (display) app.setBackend(std::move(display));
  if (!recordFile.empty()) {
    app.lockstep = true;  // frames of exactly 1/60 s: the recording replays headless frame for frame
    game::InputRecorder::install(engine);
  }
  // 0 stands for no listener and is tested after the run, before removal.
  int stopListener = 0;
  if (!until.empty()) {
    // Added before the scene loads, so events of the first frames are heard too. The lambda holds
    // `app` by reference, so it is removed once the run is over.
    stopListener = game::LevelReport::addListener([&app, until](const game::ReportEvent& e) {
      if (e.name == until) app.quit();
    });
  }
  // Started before the load so that the script's frame 0 falls on the start scene's first frame.
  if (scriptFromStart) engine::Input::playScript(*script);
  engine::SceneManager::loadSceneNow(startScene);
  if (playLevel) {
    // A broken map, or a level number without one: the builder has said why on stderr.
    const game::MapLoader* loader = game::currentMapLoader();
    if (!loader || loader->buildFailed) {
      std::fprintf(stderr, "brickland: level %ld could not be built\n", level > 0 ? level : 1L);
      engine::AudioSystem::shutdown();
      return 1;
    }
  }
  // Declared outside the hook, which fills it by reference during the run; it is saved only after
  // the loop has ended.
  std::shared_ptr<engine::Texture> shot;
  if (shown && !screenshot.empty()) {
    // Read the frame back at the end of its drawing stage, before a window presents it. Added after
    // the scene, so it runs after the drawing hooks the scene's renderers installed.
    // A run that --until stops early keeps its last frame.
    engine.hooks().draw.push_back([shown, &shot, &app, frames, drawn = 0L]() mutable {
      // `drawn` lives inside the hook and is 1 on the first drawn frame, so --frames 5 captures
      // the fifth. If --until asks to quit at frame 3 of 5, the second test captures that frame
      // instead, and `!shot` keeps it from being replaced.
      if (++drawn == frames || (app.quitRequested() && !shot)) shot = shown->capture();
    });
  }
  const long ran = app.run(frames);
  if (stopListener) game::LevelReport::removeListener(stopListener);
  int status = 0;
  std::string why;
  // A failed write sets the status but does not return, so the report and the screenshot still get
  // their turn.
  if (!recordFile.empty() && !game::InputRecorder::write(recordFile, &why)) {
    std::fprintf(stderr, "brickland: could not write the recording %s: %s\n", recordFile.c_str(), why.c_str());
    status = 1;
  }
  if (!reportFile.empty() && !game::LevelReport::write(reportFile, &why)) {
    std::fprintf(stderr, "brickland: could not write the report %s: %s\n", reportFile.c_str(), why.c_str());
    status = 1;
  }
  engine::AudioSystem::shutdown();  // the device closes before SDL does
  if (!screenshot.empty()) {
    // `why` may still hold the text of a failed recording or report, so it is replaced before the
    // message below prints it.
    if (!shot) why = "no frame was drawn";
    if (!shot || !shot->savePng(screenshot, &why)) {
      std::fprintf(stderr, "brickland: could not save the screenshot %s: %s\n", screenshot.c_str(), why.c_str());
      return 1;
    }
    engine::Log::info("[app] saved " + screenshot);
  }
  engine::Log::info("[app] ran " + std::to_string(ran) + " frames");
  return status;
}
