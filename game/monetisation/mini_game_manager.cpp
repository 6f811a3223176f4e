/*
 * Picks the platform implementation that the manager forwards to and wires its events back out.
 * The constructor asks GameSetting for the channel, looks up the matching class by name and falls
 * back to the default implementation, so _interface is set before relayEvents dereferences it.
 * From then on calls travel inwards through the header's forwarders, and events travel outwards
 * through the relays.
 */
#include "game/monetisation/mini_game_manager.h"

#include <chrono>

#include "engine/core/log.h"
#include "game/core/game_setting.h"
#include "sdk/sdk_class_registry.h"

namespace game {

std::shared_ptr<QGame::OrbSDKInterface> MiniGameManager::FindInterface(const std::string& typeName) {
  // The game's module first ("game" qualified), then any module under the bare name.
  auto info = QGame::SdkClassRegistry::GetType(typeName);
  if (info && info->create) {
    // Ownership moves into a shared pointer before the cast, so an object of the wrong type is
    // freed on leaving this block and the default takes its place.
    std::shared_ptr<QGame::SdkObject> object(info->create().release());
    if (auto typed = std::dynamic_pointer_cast<QGame::OrbSDKInterface>(object)) return typed;
    engine::Log::error("[MiniGameManager] " + typeName + " is not a platform interface; using the default one");
  } else {
    engine::Log::error("[MiniGameManager] no implementation " + typeName + " in this build; using the default one");
  }
  return std::make_shared<QGame::OrbSDKInterfaceDefault>();
}

MiniGameManager::MiniGameManager() {
  GameSetting& setting = GameSetting::Instance();
  if (setting.IsWeiXin()) {
    _interface = FindInterface(kWeiXinInterface);
  } else if (setting.IsTiKTok()) {
    _interface = FindInterface(kTikTokInterface);
  } else {
    _interface = std::make_shared<QGame::OrbSDKInterfaceDefault>();
  }
  relayEvents();
  engine::Log::info("MiniGameManager.........1.0.4");
}

int64_t MiniGameManager::getNewTime() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Keeps only the part below one second: 1234567 ms since the epoch gives 567. The value wraps
  // every second, so it cannot order or measure times.
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
}

// Each relay looks at the outer slot when the event fires, not when it is wired, so handlers may
// be assigned or replaced after construction, and an event with no handler is dropped. An event
// added to the SDK interface needs a line in this list, or it stops at the inner object. The
// relays capture this, so a copied manager would still raise its events on the original.
void MiniGameManager::relayEvents() {
  QGame::OrbSDKInterface& in = *_interface;
  // `this` owns the inner implementation, so the relays never outlive it.
#define BL_RELAY(slot)               \
  in.slot = [this](auto&&... args) { \
    if (slot) slot(args...);         \
  };
  BL_RELAY(OnInitSDKSuccessful)
  BL_RELAY(OnInitSDKFail)
  BL_RELAY(OnLoginSuccess)
  BL_RELAY(OnLoginFail)
  BL_RELAY(OnLoginOut)
  BL_RELAY(OnSwitchAccount)
  BL_RELAY(OnPayResult)
  BL_RELAY(OnRedeemResult)
  BL_RELAY(OnResourceResult)
  BL_RELAY(OnGameArchiveResult)
  BL_RELAY(OnBlockedWordsResult)
  BL_RELAY(OnThirdPartyResult)
  BL_RELAY(OnSplashResult)
  BL_RELAY(OnBannerResult)
  BL_RELAY(OnIntersResult)
  BL_RELAY(OnRewardVideo)
  BL_RELAY(OnVideoResult)
  BL_RELAY(OnNativeResult)
  BL_RELAY(OnFloatIconResult)
  BL_RELAY(OnNativeLucencyResult)
#undef BL_RELAY
}

}  // namespace game
