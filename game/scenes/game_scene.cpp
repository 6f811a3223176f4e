/*
 * Builds the playable level scene and reports what goes on in it. buildGameScene chooses where the
 * map comes from, passes buildLevelCamera on as a callback to buildBareLevelScene, and then adds
 * the music and the HUD. Function-local statics keep what outlasts a single build: the options,
 * the loader reference, the map directory and the mark that the input script has been played. The
 * report provider works apart from the build and reads the live state from GameManager, its menus
 * and the canvases whenever it is called.
 */
#include "game/scenes/game_scene.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tmx/tmx_reader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/audio/game_music_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/static_strings.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/player/background_sprite_move.h"
#include "game/player/camera_follow_player.h"
#include "game/player/game_background.h"
#include "game/player/player_controller.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/level_hud.h"

namespace game {
namespace {

engine::Ref<MapLoader>& loaderSlot() {
  static engine::Ref<MapLoader> r;
  return r;
}

bool& scriptPlayed() {
  static bool played = false;
  return played;
}

// The directory source of a --map file, kept for the run (the loader reads through it).
std::unique_ptr<engine::tmx::DirectorySource>& mapDirectory() {
  static std::unique_ptr<engine::tmx::DirectorySource> d;
  return d;
}

// Walks depth first, so a parent's text comes before its children's. An inactive object ends the
// walk for its whole subtree, while a disabled or empty Text drops only its own string.
void collectTexts(engine::GameObject& obj, nlohmann::ordered_json& out) {
  if (!obj.activeInHierarchy()) return;
  for (engine::Text* t : obj.getComponents<engine::Text>()) {
    if (t->enabled() && !t->text().empty()) out.push_back(t->text());
  }
  for (engine::Transform* child : obj.transform().children()) collectTexts(child->gameObject(), out);
}

}  // namespace

void buildLevelCamera(engine::GameObject& cam) {
  auto& follow = cam.addComponent<CameraFollowPlayer>();
  follow.followObject = true;
  auto& back = cam.addComponent<GameBackground>();
  back.loadDefaultSprites();
  const GameBackground::Pair* set = back.setForLevel(GameManager::Instance().CurrentLevel);
  // Two layers of two tiles each; the far one (layer 2) moves at half the camera's speed.
  auto layer = [&](const char* name, bool near, float z, int order) -> engine::GameObject& {
    engine::GameObject& l = cam.createChild(name);
    l.transform().setLocalPosition({0, 0, z});
    // A level without a background set still gets its tiles, only with an empty sprite. In a set,
    // element 0 is the near picture and element 1 the far one.
    const engine::Sprite picture = set ? (*set)[near ? 0 : 1] : engine::Sprite{};
    engine::GameObject* tiles[2];
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& t = l.createChild(i == 0 ? "TileA" : "TileB");
      t.transform().setLocalScale({kBackgroundTileScale, kBackgroundTileScale, 1});
      auto& r = t.addComponent<engine::SpriteRenderer>(picture);
      r.setSortingOrder(order);
      tiles[i] = &t;
    }
    // Measured only now, because the width depends on the sprite and the scale given in the loop
    // above. Tile B then starts one width to the right, less the overlap that hides the seam.
    const float w = BackgroundSpriteMove::widthOf(*tiles[0]);
    tiles[1]->transform().setLocalPosition({w - BackgroundSpriteMove::kSeamOverlap, 0, 0});
    // A second loop, since each tile needs a pointer to the other and both must exist first: 1 - i
    // pairs 0 with 1 and 1 with 0.
    for (int i = 0; i < 2; ++i) {
      auto& move = tiles[i]->addComponent<BackgroundSpriteMove>();
      move.secondBack = tiles[1 - i];
      move.BackgroundObject = &cam;
      move.isForeground = near;
    }
    return l;
  };
  // The z values are local to the camera, so both layers travel with it. The far layer's order of
  // -200 puts it behind the near one's -100.
  follow.background2 = &layer("Background2", false, 30, kBackgroundFarOrder);
  follow.background1 = &layer("Background1", true, 20, kBackgroundNearOrder);
}

GameSceneOptions& gameSceneOptions() {
  static GameSceneOptions o;
  return o;
}

const std::vector<std::string>& levelMapPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (int i = 1; i <= StaticStrings::LevelsCount; ++i) p.push_back("Maps/level" + std::to_string(i) + ".tmx");
    return p;
  }();
  return paths;
}

MapLoader* currentMapLoader() {
  return loaderSlot().get();
}

MapLoader* buildGameScene(engine::Scene& scene) {
  engine::CreationBatch batch;
  const GameSceneOptions& options = gameSceneOptions();
  GameManager& gm = GameManager::Instance();

  BareLevelOptions level;
  if (!options.mapFile.empty()) {
    const std::filesystem::path path(options.mapFile);
    // A bare file name has an empty parent path, and the current directory stands in for it.
    mapDirectory() = std::make_unique<engine::tmx::DirectorySource>(
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    // The loader picks its map by level number, so the list is padded until the file stands at the
    // current level's place: level 3 gives two empty names and then the file. The max keeps one
    // element when CurrentLevel is 0 or less, which back() needs.
    level.maps.assign(static_cast<size_t>(std::max(gm.CurrentLevel, 1)), std::string());
    level.maps.back() = path.filename().string();
    level.mapsPath = "";
    level.files = mapDirectory().get();
  } else {
    level.maps = levelMapPaths();
  }
  level.cameraSetup = [](engine::GameObject& cam) { buildLevelCamera(cam); };
  MapLoader& loader = buildBareLevelScene(scene, level);
  loaderSlot() = &loader;

  // One known sound serves as the sign that the library is loaded, so a restarted level does not
  // load it again.
  if (!engine::SoundLibrary::has("coin")) engine::SoundLibrary::load();
  engine::GameObject& music = scene.createObject("GameMusic");
  auto& source = music.addComponent<engine::AudioSource>();
  source.setLoop(true);
  source.setGroup(engine::AudioGroup::Music);  // the pieces are made at the music's loudness (-18 LUFS)
  auto& manager = music.addComponent<GameMusicManager>();
  manager.loadDefaultClips();

  LevelHudOptions hud;
  hud.showFrameRate = options.showFrameRate;
  buildLevelHud(scene, hud);

  LevelReport::levelSceneBuilt();
  // Started after the scene stands. The mark is set only when there is a script, so levels built
  // without one do not use up the single playing.
  if (options.inputScript && !scriptPlayed()) {
    scriptPlayed() = true;
    engine::Input::playScript(*options.inputScript);
  }
  return &loader;
}

void registerGameReportProvider() {
  // The callback captures nothing and looks everything up at each call, so it can be registered
  // before a level exists and goes on working after a reload.
  LevelReport::setProvider("level", [](nlohmann::ordered_json& r) {
    GameManager& gm = GameManager::Instance();
    GameMenusController* menus = gm.gameMenusController.get();
    r["score"] = gm.score;
    r["coins"] = gm.coins;
    // Without menus the full level time is reported, as if the clock had not started.
    r["timeLeft"] = menus ? menus->timeLeft() : StaticStrings::TimeForLevel;
    if (engine::GameObject* hero = gm.player.get()) {
      auto& h = r["hero"];
      const engine::Vec3 p = hero->transform().position();
      h["x"] = p.x;
      h["y"] = p.y;
      engine::Vec2 v{};
      if (auto* body = hero->getComponent<engine::Rigidbody2D>()) v = body->velocity();
      h["vx"] = v.x;
      h["vy"] = v.y;
      // Without a controller these four members are left out of "hero" altogether; they are not
      // written as null.
      if (PlayerController* pc = gm.playerController.get()) {
        h["lifes"] = pc->lifes;
        h["alive"] = !pc->isDead;
        h["protected"] = pc->isProtected || pc->isProtectedByStar;
        h["swimming"] = pc->isSwimming;
      }
    } else {
      r["hero"] = nullptr;
    }
    const auto panel = menus ? menus->shownPanel() : std::nullopt;
    r["panel"] = panel ? nlohmann::ordered_json(*panel) : nlohmann::ordered_json(nullptr);
    // Either sign is enough: a "finish" event in the run's report or the finish panel on screen.
    r["finished"] = LevelReport::count("finish") > 0 || panel == std::optional<std::string>("levelFinish");
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (engine::Canvas* c : engine::Canvas::rootCanvases()) collectTexts(c->gameObject(), texts);
    r["texts"] = std::move(texts);
    // The sorted map gives the tags a fixed alphabetical order in the report, whatever order the
    // objects come in.
    std::map<std::string, int> byTag;
    for (engine::GameObject* o : engine::allObjects()) {
      if (o->removed() || o->tag() == "Untagged" || o->tag().empty()) continue;
      ++byTag[o->tag()];
    }
    nlohmann::ordered_json objects = nlohmann::ordered_json::object();
    for (const auto& [tag, n] : byTag) objects[tag] = n;
    r["objects"] = std::move(objects);
  });
}

}  // namespace game
