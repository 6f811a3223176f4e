// One whole frame of a built level (update and draw, offscreen at 1280 × 720, HUD on) beside a bare
// SDL loop that draws the same pictures with the same calls: the frame's drawing calls are recorded
// once and replayed with SDL alone. Prints both medians and their ratio (goal: the engine within
// 1.3 times the bare loop).
//
//   build/rel/bench/scene_frame_bench
//
// The level is tests/fixtures/maps/bench_level.tmx, played past its get-ready intro.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/src/render_target.h"
#include "engine/render/texture.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scenes.h"
#include "game/ui/game_menus_controller.h"

namespace {

using engine::detail::RecordedDraw;

// Everything both benchmarks share: the running level, one recorded frame of it and the pixels
// that frame needs. Members are destroyed in reverse order, so the display goes before the engine.
struct Level {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::DisplayBackend> display;
  std::vector<RecordedDraw> frame;
  // Copies of the recorded frame's textures: some (label renderings) last only one frame.
  std::map<const engine::Texture*, std::shared_ptr<engine::Texture>> pictures;
};
// Benchmark functions receive only their State, so they reach the level through this pointer.
// main() sets it before running them and clears it afterwards; it owns nothing.
Level* g_level = nullptr;

// Brings the level to a steady playing state, then records one frame. The recorder is given the
// address of level.frame, so the Level must stay where it is during that frame.
void buildLevel(Level& level) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  level.engine = std::make_unique<engine::Engine>();
  engine::Input::install(*level.engine);
  engine::AudioSystem::install(*level.engine, true);
  level.display = engine::createOffscreenBackend(1280, 720);
  game::registerScenes();
  game::GameManager::Instance().CurrentLevel = 1;
  game::gameSceneOptions().mapFile = std::string(BRICKLAND_FIXTURE_DIR) + "/maps/bench_level.tmx";
  engine::SceneManager::loadSceneNow(game::kGameSceneName);
  // Runs until the level reports the end of its intro, but for 600 frames at most, so a report
  // that never comes cannot hang the program.
  for (int i = 0; i < 600 && game::LevelReport::count("introEnd") == 0; ++i) level.engine->frame();
  level.engine->runFrames(30);
  // Recording covers exactly one frame. Left on, it would keep running during the timed frames and
  // add its own cost to them.
  engine::detail::RenderTarget::setRecorder(&level.frame);
  level.engine->frame();
  engine::detail::RenderTarget::setRecorder(nullptr);
  // The copies are made before another frame runs, while the recorded texture pointers can still
  // be read. Afterwards those pointers serve only as map keys. Draws without a texture are
  // skipped, and a texture drawn many times is copied once.
  for (const RecordedDraw& d : level.frame) {
    if (d.texture && !level.pictures.count(d.texture)) {
      level.pictures[d.texture] =
          std::make_shared<engine::Texture>(d.texture->width(), d.texture->height(), d.texture->pixels());
    }
  }
}

void BM_LevelFrame(benchmark::State& state) {
  for (auto _ : state) g_level->engine->frame();
  // This is the size of the recorded frame, not a count taken from the timed frames; the level
  // plays on while it is measured, so those may draw a different number.
  state.counters["draws"] = static_cast<double>(g_level->frame.size());
}
// The repetitions are what produce a "median" aggregate, which MedianReporter picks up for the
// final ratio.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same calls on a software renderer of its own, with textures made once from the same pixels.
void BM_BareSdlLoop(benchmark::State& state) {
  // The surface has the same 1280 × 720 size as the level's offscreen display, so both sides fill
  // the same number of pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  std::map<const engine::Texture*, SDL_Texture*> textures;
  for (const auto& [key, pic] : g_level->pictures) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pic->width(), pic->height());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // The last argument is the row length in bytes: four per pixel with no padding, so a picture
    // 32 wide has rows of 128.
    SDL_UpdateTexture(t, nullptr, pic->pixels().data(), pic->width() * 4);
    textures[key] = t;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // Two triangles, 0-1-2 and 0-2-3, share a diagonal and make one quad from the four recorded
  // vertices.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    for (const RecordedDraw& d : g_level->frame) {
      switch (d.kind) {
        case RecordedDraw::Kind::Clear:
          SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
          SDL_RenderClear(renderer);
          break;
        case RecordedDraw::Kind::Clip:
          // The clip stays in force for the following draws until another Clip or a NoClip, so the
          // calls must be replayed in recorded order.
          SDL_RenderSetClipRect(renderer, &d.dst);
          break;
        case RecordedDraw::Kind::NoClip:
          SDL_RenderSetClipRect(renderer, nullptr);
          break;
        case RecordedDraw::Kind::Fill:
          SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
          SDL_RenderFillRect(renderer, &d.dst);
          break;
        case RecordedDraw::Kind::Copy: {
          SDL_Texture* t = textures[d.texture];
          // Tint and alpha stay on an SDL texture between calls, so they are set before each copy;
          // otherwise one sprite's colour would leak into the next that uses the same texture.
          SDL_SetTextureColorMod(t, d.color.r, d.color.g, d.color.b);
          SDL_SetTextureAlphaMod(t, d.color.a);
          // Bit 1 flips horizontally and bit 2 vertically, so a value of 3 does both.
          const int flip = (d.flip & 1 ? SDL_FLIP_HORIZONTAL : 0) | (d.flip & 2 ? SDL_FLIP_VERTICAL : 0);
          SDL_RenderCopyEx(renderer, t, &d.src, &d.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
          break;
        }
        case RecordedDraw::Kind::Geometry:
          SDL_RenderGeometry(renderer, d.texture ? textures[d.texture] : nullptr, d.vertices, 4, kIndices, 6);
          break;
      }
    }
    benchmark::DoNotOptimize(surface->pixels);
  }
  // Textures belong to the renderer and the renderer draws into the surface, so they are released
  // in that order.
  for (auto& [k, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareSdlLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Prints as usual and keeps the medians.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // The key is the bare function name without suffixes for repetitions or real time, so main()
      // can look it up as written in the source. The time is in the benchmark's own unit,
      // milliseconds for both.
      if (r.aggregate_name == "median") medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Level level;
  buildLevel(level);
  g_level = &level;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double engineMs = reporter.medians["BM_LevelFrame"];
  const double bareMs = reporter.medians["BM_BareSdlLoop"];
  // A benchmark left out by a filter or skipped has no median, and the map lookup then yields 0.
  // The check drops the comparison in that case and avoids dividing by zero. Medians of 2.6 and
  // 2.0 ms would print a ratio of 1.30.
  if (engineMs > 0 && bareMs > 0) {
    std::printf("level frame median %.3f ms, bare SDL loop median %.3f ms (%zu drawing calls), ratio %.2f\n", engineMs,
                bareMs, level.frame.size(), engineMs / bareMs);
  }
  g_level = nullptr;
  // Audio is shut down while the engine it was installed on still exists; level is destroyed only
  // when main() returns.
  engine::AudioSystem::shutdown();
  benchmark::Shutdown();
  return 0;
}
