#pragma once
// A bare level scene: the main camera and the level builder with the game's templates, nothing else
// (no HUD, music or background). Tools and tests build maps in it; the full level scene adds the rest.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
namespace tmx {
class FileSource;
}
}  // namespace engine

namespace game {

class MapLoader;

struct BareLevelOptions {
  std::vector<std::string> maps;                   // MapLoader::Maps
  std::string mapsPath = "Maps";                   // MapLoader::MapsPath
  const engine::tmx::FileSource* files = nullptr;  // null: the asset folder
  // Called with the camera's object before the builder is added, so what it adds there (camera
  // follower, background) is created before the map and the player it builds.
  std::function<void(engine::GameObject& camera)> cameraSetup;
};

// Adds the camera and the builder's object to `scene` (inside a scene builder: the map is built when
// the builder returns, for GameManager::CurrentLevel).
MapLoader& buildBareLevelScene(engine::Scene& scene, const BareLevelOptions& options);

}  // namespace game
