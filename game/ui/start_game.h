#pragma once
// StartGame: the controller of the menu scene. It opens the main menu (or, coming back from a level,
// the level select), builds the world pages, and carries the menu's buttons: sound, rate, more games,
// and the moves between the main menu and the level select.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
}

namespace game {

class StartGame : public engine::Component {
 public:

  engine::Ref<engine::GameObject> LoadingGUI;
  engine::Ref<engine::GameObject> MenuGUI;
  engine::Ref<engine::GameObject> LevelSelectGUI;
  engine::Ref<engine::GameObject> ButtonsGUI;
  engine::Ref<engine::GameObject> DialogGUI;
  const engine::Template* buttonPrefab = nullptr;  // not used by code
  const engine::Template* levelSelectWorldView = nullptr;
  engine::Ref<engine::GameObject> SoundButton;
  std::array<engine::Sprite, 2> soundSprites;  // [0] sound on, [1] sound off
  engine::Ref<engine::Button> MoreGameButton;

  void onCreated() override;
  // The back key (Escape, the phone's back button) leaves the level select for the main menu.
  void update() override;

  void MuteSounds();
  void ShowLevelSelectGUI();
  void ShowMainMenuGUI();
  void RateButton();
  void OnMoreGameButton();
  void InitWorldsGUI();
  // The page that opens first: the world of "MAX_UNLOCKED_LVL", within the pages there are.
  static int openingPage();
  // A message for the next menu opening (a level that could not be opened from the level scene).
  static inline std::string pendingToast;
  // Shows the more-games button exactly when the SDK offers more games (on each opening of the menu).
  void refreshMoreGames();

  BL_OPERATIONS_DECLARE();

 private:
  void setSoundPicture(int index);
};

}  // namespace game
