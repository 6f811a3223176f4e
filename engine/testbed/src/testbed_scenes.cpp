/*
 * Builds a demo scene in code and registers its builder under a scene name. The builder sets the
 * sorting layers and loads the atlases first, and gives up with a logged error if one is missing.
 * It then makes the camera, the world objects and last the canvas, whose children need it as their
 * parent. World objects are placed in world units through one helper, interface objects by anchor
 * and offset through another. After the build, the button's listener keeps its own click count and
 * a checked reference to the label.
 */
#include "engine/testbed/testbed_scenes.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Returns the renderer rather than the object, so a caller can chain setFlipX or setColor, or
// reach the object through gameObject() to add an Animator.
SpriteRenderer& spriteAt(Scene& scene, const std::string& name, const Sprite& sprite, Vec3 pos, int order = 0) {
  GameObject& o = scene.createObject(name);
  o.transform().setPosition(pos);
  auto& r = o.addComponent<SpriteRenderer>(sprite);
  r.setSortingOrder(order);
  return r;
}

// The child comes back with its RectTransform already placed; the caller adds just the Image, Text
// or Button it needs.
GameObject& uiObject(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = parent.createChild(name);
  auto& rt = o.addComponent<RectTransform>();
  rt.place(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

void buildSprites(Scene& scene) {
  SortingLayers::set({"Background", "Default", "Foreground"});
  auto hero = SpriteAtlas::load("Sprites/hero.atlas");
  auto items = SpriteAtlas::load("Sprites/items.atlas");
  auto enemies = SpriteAtlas::load("Sprites/enemies.atlas");
  auto tiles = SpriteAtlas::load("Tilesets/tiles.atlas");
  auto ui = SpriteAtlas::load("Sprites/ui.atlas");
  // Tested before the first object is created, so a missing atlas leaves no half-built scene
  // behind.
  if (!hero || !items || !enemies || !tiles || !ui) {
    Log::error("[render] testbed pictures are missing; run artbake");
    return;
  }

  GameObject& camObj = scene.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition({0, 0, -10});
  auto& cam = camObj.addComponent<Camera>();
  // 40 by 22.5 units is 16:9, and the x range is what the 40 ground columns below, -20 to 19, are
  // laid out to fill.
  cam.setProjection(-20, 20, -11.25f, 11.25f);
  cam.backgroundColor = Color{0.36f, 0.62f, 0.90f, 1};

  // Ground: tiles have their pivot at the top-left corner.
  for (int x = -20; x < 20; ++x) {
    // With a top-left pivot the surface lies at y = -6, the same height given to the heroes, the
    // beetle and the fountain.
    spriteAt(scene, "Ground", tiles->get("ground_top"), {static_cast<float>(x), -6, 0});
    // Five rows of fill: the lowest starts at y = -11 and runs down past the view's bottom edge at
    // -11.25.
    for (int y = -7; y >= -11; --y)
      spriteAt(scene, "Ground", tiles->get("ground"), {static_cast<float>(x), static_cast<float>(y), 0});
  }
  spriteAt(scene, "Brick", tiles->get("brick"), {-2, 0, 0});
  spriteAt(scene, "Bonus", tiles->get("bonus0"), {-1, 0, 0});
  spriteAt(scene, "Brick", tiles->get("brick"), {0, 0, 0});

  spriteAt(scene, "Hero", hero->get("hero_big_idle"), {-12, -6, 0});
  spriteAt(scene, "HeroMirrored", hero->get("hero_big_idle"), {-9, -6, 0}).setFlipX(true);
  spriteAt(scene, "HeroGhost", hero->get("hero_big_idle"), {-6, -6, 0}).setColor({1, 1, 1, 0.5f});

  SpriteRenderer& coin = spriteAt(scene, "Coin", items->get("coin0"), {4, -2, 0});
  auto& coinAnim = coin.gameObject().addComponent<Animator>();
  coinAnim.addState({"spin", items->frames("coin"), 8.0f, true});

  SpriteRenderer& beetle = spriteAt(scene, "Beetle", enemies->get("beetle_walk0"), {8, -6, 0});
  auto& beetleAnim = beetle.gameObject().addComponent<Animator>();
  beetleAnim.addState({"walk", enemies->frames("beetle_walk"), 6.0f, true});

  GameObject& fountain = scene.createObject("Fountain");
  fountain.transform().setPosition({13, -6, 0});
  auto& fx = fountain.addComponent<ParticleEffect>();
  fx.loop = true;
  fx.duration = 0.25f;
  fx.burstCount = 6;
  fx.spread = 40;
  fx.speedMin = 6;
  fx.speedMax = 9;
  fx.lifetime = 1.2f;
  fx.startColor = {1, 0.8f, 0.2f, 1};
  fx.endColor = {1, 0.3f, 0.1f, 0};
  fx.playOnAwake = true;
  // The name has to match one of those passed to SortingLayers::set at the top of this function.
  fx.setSortingLayerName("Foreground");

  GameObject& lineObj = scene.createObject("Line");
  auto& line = lineObj.addComponent<LineRenderer>();
  line.setPositions({{2, 4, 0}, {6, 6, 0}, {10, 4, 0}, {14, 6, 0}});
  line.startWidth = 0.15f;
  line.endWidth = 0.4f;
  line.startColor = {1, 1, 1, 1};
  line.endColor = {0.2f, 0.2f, 0.3f, 1};

  // Interface.
  GameObject& canvasObj = scene.createObject("Canvas");
  canvasObj.addComponent<Canvas>();
  canvasObj.addComponent<RectTransform>();

  GameObject& labelObj = uiObject(canvasObj, "Label", {0.5f, 1}, {0, -60}, {520, 60});
  auto& label = labelObj.addComponent<Text>("砖块世界：你好！");
  label.setFontSize(40);
  label.alignment = TextAnchor::MiddleCenter;
  label.setColor({1.0f, 0.85f, 0.0f, 1});

  GameObject& buttonObj = uiObject(canvasObj, "Button", {0.5f, 1}, {0, -140}, {192, 64});
  buttonObj.addComponent<Image>(ui->get("button_plain"));
  auto& button = buttonObj.addComponent<Button>();
  GameObject& caption = buttonObj.createChild("Caption");
  caption.addComponent<RectTransform>().stretch();
  auto& captionText = caption.addComponent<Text>("开始");
  captionText.setFontSize(28);
  captionText.alignment = TextAnchor::MiddleCenter;
  // The listener may run after the label is gone, so it holds a Ref and tests get() on each click;
  // the click is still counted and logged.
  Ref<Text> labelRef(&label);
  // The count must outlive this function, and a lambda that is not mutable cannot change an int it
  // captured by value. The shared pointer solves both, and copies of the listener share one count.
  auto clicks = std::make_shared<int>(0);
  button.onClick().addListener([labelRef, clicks] {
    ++*clicks;
    Log::info("[testbed] button clicked " + std::to_string(*clicks));
    if (Text* t = labelRef.get()) t->setText("按了 " + std::to_string(*clicks) + " 次");
  });

  // Offsets run from the anchor corner to the middle of the picture: 90 with a size of 144 leaves
  // 18 free at the left and bottom. Controls anchored on the right use negative x offsets to come
  // inward.
  GameObject& pad = uiObject(canvasObj, "DPad", {0, 0}, {90, 90}, {144, 144});
  auto& padImage = pad.addComponent<Image>(ui->get("dpad"));
  padImage.setColor({1, 1, 1, 0.5f});
  GameObject& a = uiObject(canvasObj, "A_Button", {1, 0}, {-170, 70}, {96, 96});
  a.addComponent<Image>(ui->get("button_a")).setColor({1, 1, 1, 0.5f});
  a.addComponent<Button>().pressedSprite = ui->get("button_a_pressed");
  GameObject& b = uiObject(canvasObj, "B_Button", {1, 0}, {-70, 110}, {96, 96});
  b.addComponent<Image>(ui->get("button_b")).setColor({1, 1, 1, 0.5f});
  b.addComponent<Button>().pressedSprite = ui->get("button_b_pressed");
  GameObject& pause = uiObject(canvasObj, "Pause", {1, 1}, {-40, -40}, {56, 56});
  pause.addComponent<Image>(ui->get("pause"));
}

}  // namespace

// Hands over the builder without calling it here, so registering loads no atlas.
void registerTestbedScenes() {
  SceneManager::registerScene(kTestbedSprites, buildSprites);
}

}  // namespace engine
