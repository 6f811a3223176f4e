/*
 * Assembles the smallest scene in which a map can be built: a camera first, then an object
 * carrying MapLoader with its templates and map source filled in. The loader starts work from its
 * creation hook, so buildBareLevelScene holds creation back with a batch that ends when the
 * function returns. By then the camera exists to be measured and the loader's fields are complete.
 */
#include "game/level/level_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "game/core/main_camera.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"

namespace game {
namespace {

// The builder finds its templates by name: each field is the template registered under its name.
void assignTemplates(MapLoader& l) {
  // One known template stands for the whole set: if playerPrefab is not found, the game's
  // templates are registered now, otherwise the existing registration is reused.
  if (!engine::Templates::find("playerPrefab")) registerGameTemplates();
  auto t = [](const char* name) { return engine::Templates::find(name); };
// The # operator turns the field's name into the lookup string, so the spelling of the MapLoader
// field and of the registered template must agree, "Platofrm" included. A name that finds nothing
// is reported by the loader when a map object needs that template.
#define BL_ASSIGN(field) l.field = t(#field)
  BL_ASSIGN(mushroomPrefab);
  BL_ASSIGN(snailPrefab);
  BL_ASSIGN(turtlePrefab);
  BL_ASSIGN(frogPrefab);
  BL_ASSIGN(hedgehogPrefab);
  BL_ASSIGN(spiderPrefab);
  BL_ASSIGN(birdPrefab);
  BL_ASSIGN(verticalBirdPrefab);
  BL_ASSIGN(beePrefab);
  BL_ASSIGN(chainPrefab);
  BL_ASSIGN(chainLongPrefab);
  BL_ASSIGN(fireballPrefab);
  BL_ASSIGN(sawPrefab);
  BL_ASSIGN(flyingFishPrefab);
  BL_ASSIGN(fallingBlockPrefab);
  BL_ASSIGN(seaBombPrefab);
  BL_ASSIGN(seaFishPrefab);
  BL_ASSIGN(octopusPrefab);
  BL_ASSIGN(crabPrefab);
  BL_ASSIGN(cactusPrefab);
  BL_ASSIGN(cannonPrefab);
  BL_ASSIGN(boss1Prefab);
  BL_ASSIGN(boss2Prefab);
  BL_ASSIGN(boss3Prefab);
  BL_ASSIGN(boss4Prefab);
  BL_ASSIGN(boss5Prefab);
  BL_ASSIGN(boss6Prefab);
  BL_ASSIGN(boss7Prefab);
  BL_ASSIGN(boss8Prefab);
  BL_ASSIGN(verticalPlatofrmPrefab);
  BL_ASSIGN(horizontalPlatofrmPrefab);
  BL_ASSIGN(gravityPlatofrmPrefab);
  BL_ASSIGN(jointPlatofrmPrefab);
  BL_ASSIGN(zigZagPlatofrmPrefab);
  BL_ASSIGN(quadPlatofrmPrefab);
  BL_ASSIGN(verticalMultiplePlatofrmPrefab);
  BL_ASSIGN(physicsPrefab);
  BL_ASSIGN(coinPrefab);
  BL_ASSIGN(enemyObstaclePrefab);
  BL_ASSIGN(bonusBlockPrefab);
  BL_ASSIGN(destroyBlockPrefab);
  BL_ASSIGN(standBlockPrefab);
  BL_ASSIGN(hiddenBlockPrefab);
  BL_ASSIGN(trampolinePrefab);
  BL_ASSIGN(trapPrefab);
  BL_ASSIGN(checkpointPrefab);
  BL_ASSIGN(bonusEnterPrefab);
  BL_ASSIGN(bonusExitPrefab);
  BL_ASSIGN(bonusCloudsExitPrefab);
  BL_ASSIGN(levelFinishPrefab);
  BL_ASSIGN(playerPrefab);
#undef BL_ASSIGN
}

}  // namespace

MapLoader& buildBareLevelScene(engine::Scene& scene, const BareLevelOptions& options) {
  // The builder runs from its created hook: hold it back until every field below is set.
  engine::CreationBatch batch;
  engine::GameObject& cam = scene.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().setOrthographicSize(kLevelCameraSize);
  // Runs before the "Map" object is made, which keeps whatever the callback adds ahead of the
  // loader in creation order.
  if (options.cameraSetup) options.cameraSetup(cam);

  engine::GameObject& level = scene.createObject("Map");
  auto& loader = level.addComponent<MapLoader>();
  assignTemplates(loader);
  loader.Maps = options.maps;
  loader.MapsPath = options.mapsPath;
  // May stay null, in which case MapLoader::LoadMap reads from its own resource source. Otherwise
  // the loader keeps just the pointer, so the source must still exist when the map is loaded.
  loader.mapFiles = options.files;
  return loader;
}

}  // namespace game
