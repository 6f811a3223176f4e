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

void LevelFlowHooks::clear() {
  showInter() = nullptr;
  showBanner() = nullptr;
  hideBanner() = nullptr;
}

}  // namespace game
