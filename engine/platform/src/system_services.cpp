/*
 * Passes requests for links, screen wake and fullscreen to handlers that the platform layer
 * installs. The handlers, the wake flag and the application id share one State, which is accessed
 * without a lock. With no handler, openUrl and setFullscreen return false, while the wake flag is
 * still remembered.
 */
#include "engine/platform/system_services.h"

#include "engine/core/log.h"

namespace engine {
namespace {
struct State {
  SystemServices::UrlOpener opener;
  SystemServices::KeepAwake keepAwake;
  SystemServices::FullscreenHandler fullscreen;
  bool keepOn = false;
  std::string appId = SystemServices::kDefaultApplicationId;
};
State& state() {
  // Built on first use, so it is ready even for code that runs during static initialization.
  static State s;
  return s;
}
}  // namespace

bool SystemServices::openUrl(std::string_view url) {
  const std::string u(url);
  Log::info("[platform] open URL " + u);
  if (!state().opener) return false;
  return state().opener(u);
}

void SystemServices::setKeepScreenOn(bool on) {
  State& s = state();
  // Repeated requests neither log nor reach the handler.
  if (s.keepOn == on) return;
  s.keepOn = on;
  Log::info(std::string("[platform] keep screen awake ") + (on ? "on" : "off"));
  if (s.keepAwake) s.keepAwake(on);
}

bool SystemServices::keepScreenOn() {
  return state().keepOn;
}

const std::string& SystemServices::applicationId() {
  return state().appId;
}
void SystemServices::setApplicationId(std::string id) {
  state().appId = std::move(id);
}

bool SystemServices::canSetFullscreen() {
  // Both halves are required, because setFullscreen reads the current mode before changing it.
  return state().fullscreen.get && state().fullscreen.set;
}

bool SystemServices::fullscreen() {
  return canSetFullscreen() && state().fullscreen.get();
}

bool SystemServices::setFullscreen(bool on) {
  if (!canSetFullscreen()) return false;
  // Already in the wanted mode counts as success.
  if (state().fullscreen.get() == on) return true;
  return state().fullscreen.set(on);
}

void SystemServices::setFullscreenHandler(FullscreenHandler handler) {
  state().fullscreen = std::move(handler);
}

void SystemServices::setUrlOpener(UrlOpener opener) {
  state().opener = std::move(opener);
}
void SystemServices::setKeepAwakeHandler(KeepAwake handler) {
  state().keepAwake = std::move(handler);
}

void SystemServices::reset() {
  state() = State{};
}

}  // namespace engine
