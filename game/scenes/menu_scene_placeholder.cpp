#include "game/scenes/menu_scene_placeholder.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/game_menus_controller.h"

namespace game {

void buildMenuScenePlaceholder(engine::Scene& scene) {
  engine::CreationBatch batch;
  engine::GameObject& cam = scene.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().backgroundColor = engine::Color{0.16f, 0.22f, 0.42f, 1};

  engine::GameObject& canvas = scene.createObject("MenuGUI");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::RectTransform>();
  engine::GameObject& title = canvas.createChild("Title");
  title.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {500, 80});
  auto& t = title.addComponent<engine::Text>("砖块世界");
  t.setFontSize(56);
  t.alignment = engine::TextAnchor::MiddleCenter;
  engine::GameObject& play = canvas.createChild("PlayButton");
  play.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {180, 56});
  play.addComponent<engine::Image>().setColor({0.95f, 0.62f, 0.15f, 1});
  play.addComponent<engine::Button>().onClick().addListener([] { engine::SceneManager::loadScene(kGameSceneName); });
  engine::GameObject& caption = play.createChild("Text");
  caption.addComponent<engine::RectTransform>().stretch();
  auto& c = caption.addComponent<engine::Text>("开始");
  c.setFontSize(28);
  c.alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace game
