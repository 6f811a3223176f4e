// Drawing cost of a busy frame: 3,000 sprites and 50 labels at 1280 × 720.
//
//   build/<dir>/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   xvfb-run -a build/<dir>/bench/render_bench --benchmark_filter=Window ...   (the window backend)
//
// Offscreen is the SDL software renderer; Window is the accelerated SDL renderer in a real window
// (without vsync, so the figure is the drawing time, not the display's rate); None runs the same
// frame with the none backend (visibility and interface work only).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

void buildScene(int sprites, int labels) {
  Scene& scene = SceneManager::activeScene();
  GameObject& camObj = scene.createObject("Camera");
  camObj.transform().setPosition({0, 0, -10});
  camObj.addComponent<Camera>().setProjection(-20, 20, -11.25f, 11.25f);

  auto hero = SpriteAtlas::load("Sprites/hero.atlas");
  auto items = SpriteAtlas::load("Sprites/items.atlas");
  auto tiles = SpriteAtlas::load("Tilesets/tiles.atlas");
  const Sprite pics[] = {hero->get("hero_small_idle"), hero->get("hero_big_walk1"), items->get("coin0"),
                         tiles->get("brick"), tiles->get("ground_top"), items->get("star")};
  uint32_t seed = 12345;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < sprites; ++i) {
    GameObject& o = scene.createObject("S");
    o.transform().setPosition({rnd() * 40 - 20, rnd() * 22 - 11, 0});
    auto& r = o.addComponent<SpriteRenderer>(pics[i % 6]);
    r.setFlipX(i % 3 == 0);
    r.setSortingOrder(i % 7);
    if (i % 5 == 0) r.setColor({1, 1, 1, 0.6f});
  }
  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  for (int i = 0; i < labels; ++i) {
    GameObject& o = canvas.createChild("Label");
    o.addComponent<RectTransform>().place({0, 0}, {0, 0}, {0, 0}, {20.0f + (i % 5) * 150, 20.0f + (i / 5) * 44}, {140, 40});
    auto& t = o.addComponent<Text>("分数 " + std::to_string(i * 100));
    t.setFontSize(22);
  }
}

void runFrames(benchmark::State& state, Engine& engine) {
  engine.frame();  // first frame: text renderings and GPU copies are made
  for (auto _ : state) engine.frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawOffscreen(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  Engine engine;
  auto display = createOffscreenBackend(1280, 720);
  buildScene(3000, 50);
  runFrames(state, engine);
}
BENCHMARK(BM_DrawOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawWindow(benchmark::State& state) {
  Engine engine;
  WindowSettings settings;
  settings.vsync = false;
  settings.resizable = false;
  auto display = createWindowBackend(settings);  // logs which SDL renderer it got
  Log::setLevel(LogLevel::Warning);
  if (!display) {
    state.SkipWithError("no window (run under xvfb-run)");
    return;
  }
  buildScene(3000, 50);
  engine.frame();
  for (auto _ : state) {
    display->pumpEvents();
    engine.frame();
    display->present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawNone(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  Engine engine;
  Screen::setSize(1280, 720);
  buildScene(3000, 50);
  runFrames(state, engine);
}
BENCHMARK(BM_DrawNone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
