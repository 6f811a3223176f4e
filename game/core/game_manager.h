#pragma once
// The state of the level being played and the references through which the level's components find
// each other. One plain object for the whole run: it is made on first use of Instance() and survives
// every scene load, which is what lets a restart resume from a checkpoint and the next level know its
// number.
//
// Careful: the references to scene objects and components are valid only while their scene is loaded;
// each scene's components write them again when they are created (Refs read as empty once the thing
// is gone). Only the main thread touches this object.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/core/enums.h"

namespace engine {
class AudioClip;
}

namespace game {

class PlayerController;
class GameMenusController;
class GameMusicManager;
class AdsController;
class IAPController;

class GameManager {
 public:
  static GameManager& Instance();

  // A fresh level start: gameStarted, mapBoundsMin, score and checkpointReached go back; nothing else.
  void Reset();

  // Drops the instance so that the next Instance() makes a fresh one. Tests only: the game keeps one
  // instance for the whole run.
  static void resetInstanceForTests();

  // --- level geometry (world units; one map tile is one unit) ---
  float mapBoundsMin = 0;      // left edge the camera may show; only moves right within one area
  float mapBoundsMax = 0;      // right edge the camera may show
  float bonusMapPosition = 0;  // x where the hidden bonus area begins
  float mapWidth = 0;          // map width in tiles
  float cameraWidth = 0;       // width of the camera's view
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> GameGUICanvas;
  engine::Ref<PlayerController> playerController;
  Enums::BonusLevelType BonusLevelType = Enums::BonusLevelType::Underground;
  engine::Vec2 bonusFallPosition{};
  engine::Vec2 bonusSpawnPosition{};
  engine::Vec2 bonusCloudsSpawn{};
  int CurrentLevel = 1;  // counted from 1
  engine::Ref<GameMenusController> gameMenusController;
  bool gameStarted = false;
  // True while the get-ready intro runs: the hero's controls wait for its end.
  bool introRunning = false;
  engine::Ref<engine::GameObject> loadingGUIMenu;
  bool canSlideWorlds = true;
  bool firstStart = true;
  engine::Sprite menusBackSprite;  // empty handle until set
  engine::Ref<engine::GameObject> gameCoinsObject;
  engine::Ref<engine::GameObject> storeCoinsObject;
  engine::Ref<GameMusicManager> MusicManager;
  engine::Ref<AdsController> adsController;

  // --- checkpoint record: written as a whole at one contact; meaningful only while checkpointReached ---
  bool checkpointReached = false;
  engine::Vec2 checkpointPosition{};
  float checkpointMaxMapBounds = 0;
  float checkpointMinMapBounds = 0;
  bool checkpointExitedBonus = false;
  bool checkpointIsSwimming = false;
  float checkpointMovementVelocity = 0;
  std::vector<engine::Sprite> checkpointBackgroundSprites;
  int scoreCheckpoint = 0;
  std::shared_ptr<const engine::AudioClip> audioClipCheckpoint;  // kept only when a clip was playing

  // --- score ---
  int maxScore = 0;  // summed by the level builder; the basis of the stars
  int score = 0;
  int coins = 0;  // the saved balance, loaded by the player's set-up
  engine::Ref<IAPController> IAPControl;

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

 private:
  GameManager();
  static GameManager* instance;
};

}  // namespace game
