#include "game/level/level_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/core/main_camera.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"

namespace game {

MapLoader& buildBareLevelScene(engine::Scene& scene, const BareLevelOptions& options) {
  // The builder runs from its created hook: hold it back until every field below is set.
  engine::CreationBatch batch;
  engine::GameObject& cam = scene.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().setOrthographicSize(kLevelCameraSize);
  if (options.cameraSetup) options.cameraSetup(cam);

  engine::GameObject& level = scene.createObject("Map");
  auto& loader = level.addComponent<MapLoader>();
  assignGameTemplates(loader);
  loader.Maps = options.maps;
  loader.MapsPath = options.mapsPath;
  loader.mapFiles = options.files;
  return loader;
}

}  // namespace game
