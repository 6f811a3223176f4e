#pragma once
// What the second SDK needs from the game, installed by the game at start (the SDK never includes
// the game): the build's channel-type flags, the game's toast, and the interfaces the game offers
// for the mini-game platforms and for a build without adverts. Unset hooks answer false, show the
// SDK's own toast, and leave those platforms to OrbSDKInterfaceDefault.

#include <functional>
#include <memory>
#include <string>

namespace QGame {

class OrbSDKInterface;

struct OrbGameHooks {
  std::function<bool()> IsNoAd;
  std::function<bool()> IsTiKTok;
  std::function<void(const std::string& text)> ShowToast;
  std::function<std::shared_ptr<OrbSDKInterface>()> MiniGameInterface;
  std::function<std::shared_ptr<OrbSDKInterface>()> NoAdInterface;

  static void Install(OrbGameHooks hooks);
  static const OrbGameHooks& Current();
};

}  // namespace QGame
