#pragma once
// "GameScene": one level, built for GameManager::CurrentLevel: the main camera, the level builder's
// map, the music manager and the HUD. The program's flags adjust it (a map file from disk instead of
// the level's own, a scripted input from the level's first frame).

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class MapLoader;

struct GameSceneOptions {
  // A map file on disk played as the current level (its tilesets beside it); empty: the level's map.
  std::string mapFile;
  // Played from the level's first frame, once per run (a restart does not replay it).
  std::shared_ptr<engine::InputScript> inputScript;
  // The frame-rate label (development builds with a window).
  bool showFrameRate = false;
};

// The options every later load of "GameScene" uses.
GameSceneOptions& gameSceneOptions();

// Resource paths of the levels' maps: element i is level i + 1 ("Maps/level1.tmx" ...).
const std::vector<std::string>& levelMapPaths();

// The background tiles are drawn at this scale (their pictures are half resolution), behind
// everything else of the level.
inline constexpr float kBackgroundTileScale = 2.0f;
inline constexpr int kBackgroundFarOrder = -200;
inline constexpr int kBackgroundNearOrder = -100;

// Adds the level camera's follower, the background sets and the two parallax layers to `camera`.
void buildLevelCamera(engine::GameObject& camera);

// Builds the level scene into `scene`; the loader of the map (null when the scene has none).
MapLoader* buildGameScene(engine::Scene& scene);

// The MapLoader of the running level scene, while there is one.
MapLoader* currentMapLoader();

// Report members of the level scene: score, coins, timeLeft, hero, panel, finished, texts, objects.
void registerGameReportProvider();

}  // namespace game
