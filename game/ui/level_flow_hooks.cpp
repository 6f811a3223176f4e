/*
 * Keeps each hook in a function-local static that is built on the first call and returned by
 * reference, so setting and calling a hook go through the same accessor. Calling an empty
 * std::function throws, so a caller has to test the hook first.
 */
#include "game/ui/level_flow_hooks.h"

namespace game {

std::function<void(Enums::AdLocation)>& LevelFlowHooks::showInter() {
  static std::function<void(Enums::AdLocation)> f;
  return f;
}
std::function<void()>& LevelFlowHooks::showBanner() {
  static std::function<void()> f;
  return f;
}
std::function<void()>& LevelFlowHooks::hideBanner() {
  static std::function<void()> f;
  return f;
}

std::function<void()>& LevelFlowHooks::startPlayerTimer() {
  static std::function<void()> f;
  return f;
}
std::function<bool()>& LevelFlowHooks::playerLevelFinished() {
  static std::function<bool()> f;
  return f;
}
std::function<bool()>& LevelFlowHooks::playerDeadOrFinished() {
  static std::function<bool()> f;
  return f;
}
std::function<void()>& LevelFlowHooks::disablePlayerProtectedByStar() {
  static std::function<void()> f;
  return f;
}

// Only the contents are dropped; references taken from the accessors earlier stay valid.
void LevelFlowHooks::clear() {
  startPlayerTimer() = nullptr;
  playerLevelFinished() = nullptr;
  playerDeadOrFinished() = nullptr;
  disablePlayerProtectedByStar() = nullptr;
  showInter() = nullptr;
  showBanner() = nullptr;
  hideBanner() = nullptr;
}

}  // namespace game
