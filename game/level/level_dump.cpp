/*
 * Builds one map in a throwaway scene and prints the outcome as JSON. dumpLevel checks that the
 * file exists, points a directory source at its folder, and loads a scene whose builder hands back
 * the MapLoader. The map is built while that scene loads, so the function then only reads results:
 * the loader's createdObjects and the level facts left in the GameManager singleton. Nothing
 * reaches the output stream unless the build succeeded.
 */
#include "game/level/level_dump.h"

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/enums.h"
#include "game/core/game_manager.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"

namespace game {
namespace {

constexpr const char* kDumpScene = "DumpLevelScene";

// Floats as their shortest decimal form (0.8, not 0.800000011920929).
double num(float f) {
  // to_chars writes the fewest digits that still identify the float, and stod reads them as a
  // double, so 0.8f prints as 0.8. Widening the float directly would carry its rounding error into
  // the JSON.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return f;
  return std::stod(std::string(buf, end));
}

nlohmann::ordered_json vec(engine::Vec2 v) {
  return nlohmann::ordered_json::array({num(v.x), num(v.y)});
}
nlohmann::ordered_json vec(engine::Vec3 v) {
  return nlohmann::ordered_json::array({num(v.x), num(v.y), num(v.z)});
}

}  // namespace

int dumpLevel(const std::string& file, std::ostream& out) {
  const std::filesystem::path path(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::error("[level] " + file + ": map not found");
    return 1;
  }
  // The path is split because the loader looks maps up by name in a source: "maps/a.tmx" gives the
  // folder "maps" and the map "a.tmx". A bare "a.tmx" has an empty parent, hence the ".".
  const engine::tmx::DirectorySource files(path.parent_path().empty() ? "." : path.parent_path());
  BareLevelOptions options;
  options.maps = {path.filename().string()};
  options.mapsPath = "";
  options.files = &files;

  GameManager& gm = GameManager::Instance();
  // MapLoader takes index CurrentLevel - 1, so 1 selects the single entry of options.maps. It has
  // to be set before the scene loads.
  gm.CurrentLevel = 1;
  MapLoader* loader = nullptr;
  engine::SceneManager::registerScene(kDumpScene, [&](engine::Scene& s) { loader = &buildBareLevelScene(s, options); });
  engine::SceneManager::loadSceneNow(kDumpScene);
  if (!loader || loader->buildFailed) return 1;

  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (const auto& ref : loader->createdObjects) {
    // The list holds references, and one whose object is gone yields null and is left out of the
    // output.
    const engine::GameObject* o = ref.get();
    if (!o) continue;
    objects.push_back(
        {{"template", o->templateName()}, {"tag", o->tag()}, {"position", vec(o->transform().position())}});
  }
  nlohmann::ordered_json j;
  j["map"] = file;
  j["objects"] = std::move(objects);
  j["maxScore"] = gm.maxScore;
  j["mapBoundsMax"] = num(gm.mapBoundsMax);
  j["mapWidth"] = num(gm.mapWidth);
  j["bonusMapPosition"] = num(gm.bonusMapPosition);
  j["BonusLevelType"] = toString(gm.BonusLevelType);
  j["bonusFallPosition"] = vec(gm.bonusFallPosition);
  j["bonusSpawnPosition"] = vec(gm.bonusSpawnPosition);
  j["bonusCloudsSpawn"] = vec(gm.bonusCloudsSpawn);
  out << j.dump(2) << "\n";
  return 0;
}

}  // namespace game
