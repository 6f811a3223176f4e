#pragma once
// One button of the level select: the level number (or a castle picture on every tenth level), its
// stars, or the locked picture. Pressing an open level starts it.

#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/core/static_strings.h"

namespace engine {
class Text;
}

namespace game {

class LevelButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> textObject;
  engine::Ref<engine::GameObject> castleImage;
  engine::Ref<engine::GameObject> stars;
  engine::Sprite lockedSprite;
  std::array<engine::Sprite, 3> starsSprites;
  engine::Ref<engine::Text> text;
  bool locked = false;
  int lvl = 0;

  // Whether the level's map is in the build. Levels without one say so with a toast and stay in the
  // menu. Set by the scene registration; by default every level has one.
  static std::function<bool(int level)> levelHasMap;
  // Opens every button without touching the saved keys (StaticStrings::UnlockAllLevels; tests and
  // debug builds switch it).
  static inline bool unlockAllLevels = StaticStrings::UnlockAllLevels;
  static constexpr const char* kNoMapText = "该关卡尚未开放，敬请期待！";

  void InitButton(int lvl, float x, float y);
  void LoadLevel();
  // A locked level answers a press: the button shakes briefly and buzzes.
  void LockedFeedback();

  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeUnits = 6.0f;
  static constexpr const char* kLockedSound = "button_locked";

  BL_OPERATIONS_DECLARE();

 private:
  // A shake cut short (the page slid away) puts the button back.
  void onDisable() override;
  bool shaking_ = false;
  engine::Vec2 home_;
};

}  // namespace game
