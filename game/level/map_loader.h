#pragma once
// Turns the current level's Tiled map into the level: the reader draws the tile layers under this
// component's object, then OnMapLoaded walks a fixed list of object layers in a fixed order and makes
// one object from a template per map object, placed, configured from its properties and counted into
// GameManager::maxScore. It also settles mapBoundsMax, the hidden bonus area's facts and mapWidth.
//
// Placement: a map object at (x, y, w, h) tiles stands at world (x, cameraSize - y, 0), its top-left
// corner; the map's top edge is at y = cameraSize. Objects made here are scene roots, not children.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/tmx/tmx_map.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/level_services.h"

namespace game {

class MapLoader : public engine::Component, public LevelMap {
 public:
  // Limits of what a map may ask for, far above what real levels need (a level has a few hundred
  // objects in a few hundred tiles): a map past them is not built, with an error naming the object.
  // Physics cannot hold arbitrary worlds: one object of 1e15 px, or thousands piled on one spot (every
  // pair of them a contact), bring it down.
  static constexpr int kMaxObjects = 20000;        // objects in the layers the builder reads
  static constexpr int kMaxObjectsPerTile = 64;    // objects whose corner is in one tile
  static constexpr float kMaxCoordinate = 100000;  // |x| and |y|, in tiles
  static constexpr float kMaxSize = 10000;         // width and height, in tiles

  // --- templates (set by buildBareLevelScene: each the template registered under its name) ---
  const engine::Template* mushroomPrefab = nullptr;
  const engine::Template* snailPrefab = nullptr;
  const engine::Template* turtlePrefab = nullptr;
  const engine::Template* frogPrefab = nullptr;
  const engine::Template* hedgehogPrefab = nullptr;
  const engine::Template* spiderPrefab = nullptr;
  const engine::Template* birdPrefab = nullptr;
  const engine::Template* verticalBirdPrefab = nullptr;
  const engine::Template* beePrefab = nullptr;
  const engine::Template* chainPrefab = nullptr;
  const engine::Template* chainLongPrefab = nullptr;
  const engine::Template* fireballPrefab = nullptr;
  const engine::Template* sawPrefab = nullptr;
  const engine::Template* flyingFishPrefab = nullptr;
  const engine::Template* fallingBlockPrefab = nullptr;
  const engine::Template* seaBombPrefab = nullptr;
  const engine::Template* seaFishPrefab = nullptr;
  const engine::Template* octopusPrefab = nullptr;
  const engine::Template* crabPrefab = nullptr;
  const engine::Template* cactusPrefab = nullptr;
  const engine::Template* cannonPrefab = nullptr;
  const engine::Template* boss1Prefab = nullptr;
  const engine::Template* boss2Prefab = nullptr;
  const engine::Template* boss3Prefab = nullptr;
  const engine::Template* boss4Prefab = nullptr;
  const engine::Template* boss5Prefab = nullptr;
  const engine::Template* boss6Prefab = nullptr;
  const engine::Template* boss7Prefab = nullptr;
  const engine::Template* boss8Prefab = nullptr;
  const engine::Template* verticalPlatofrmPrefab = nullptr;
  const engine::Template* horizontalPlatofrmPrefab = nullptr;
  const engine::Template* gravityPlatofrmPrefab = nullptr;
  const engine::Template* jointPlatofrmPrefab = nullptr;
  const engine::Template* zigZagPlatofrmPrefab = nullptr;
  const engine::Template* quadPlatofrmPrefab = nullptr;
  const engine::Template* verticalMultiplePlatofrmPrefab = nullptr;
  const engine::Template* physicsPrefab = nullptr;
  const engine::Template* coinPrefab = nullptr;
  const engine::Template* enemyObstaclePrefab = nullptr;
  const engine::Template* bonusBlockPrefab = nullptr;
  const engine::Template* destroyBlockPrefab = nullptr;
  const engine::Template* standBlockPrefab = nullptr;
  const engine::Template* hiddenBlockPrefab = nullptr;
  const engine::Template* trampolinePrefab = nullptr;
  const engine::Template* trapPrefab = nullptr;
  const engine::Template* checkpointPrefab = nullptr;
  const engine::Template* bonusEnterPrefab = nullptr;
  const engine::Template* bonusExitPrefab = nullptr;
  const engine::Template* bonusCloudsExitPrefab = nullptr;
  const engine::Template* levelFinishPrefab = nullptr;
  const engine::Template* playerPrefab = nullptr;

  // --- settings and state ---
  const engine::tmx::Material* defaultMaterial = nullptr;
  int sortingOrder = 0;
  std::vector<std::string> Maps;  // map paths; element i is level i + 1
  int CurrentMap = 0;
  std::shared_ptr<engine::tmx::Map> TiledMap;
  std::string MapsPath = "Maps";
  // Reader settings, passed through unchanged (see engine::tmx::ReaderSettings for what they mean).
  int tileObjectEllipsePrecision = 16;
  bool simpleTileObjectCalculation = false;
  double clipperArcTolerance = 0.25;
  double clipperMiterLimit = 2.0;
  engine::tmx::ClipperJoinType clipperJoinType = engine::tmx::ClipperJoinType::Round;
  engine::tmx::ClipperEndType clipperEndType = engine::tmx::ClipperEndType::ClosedPolygon;
  float clipperDeltaOffset = 0;
  float cameraSize = 0;  // the main camera's orthographic size: world y of the map's top edge

  // Where Maps and the files they name are read from; null is the asset folder. Tools point it at a
  // directory on disk.
  const engine::tmx::FileSource* mapFiles = nullptr;

  // What the last build made, in order (the player, enemies, blocks ...), and whether it stopped.
  std::vector<engine::Ref<engine::GameObject>> createdObjects;
  bool buildFailed = false;

  void onCreated() override;
  bool hasHiddenBonusArea() const override;
  void LoadMap();
  void UnloadCurrentMap();
  void OnMapLoaded(const std::shared_ptr<engine::tmx::Map>& map);

 private:
  class Build;
};

}  // namespace game
