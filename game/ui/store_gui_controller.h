#pragma once
// StoreGUIController: the in-level store panel. It sells four helps for coins (strawberry,
// lollipop, shield, revealing the hidden blocks), grants coins for a watched rewarded video, and
// offers the coin packs and remove-ads through the purchase controller. Every coin purchase ends in
// a short toast; the balance is saved under "COINS" after every change made here.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"

namespace game {

class StoreGUIController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> background;
  const engine::Template* toastPrefab = nullptr;
  engine::Ref<engine::GameObject> Coins;
  engine::Ref<engine::GameObject> Strawberry, Lollipop, Shield, ShowHiddenBlocks, RemoveAds, WatchVideoCoins, IAP1,
      IAP2, IAP3;

  // What the helps do to the hero (its controller is the hero's code; the level scene wires these).
  struct PlayerHelps {
    std::function<void(int lifes, bool canShot)> grow;  // power state with the grow animation
    std::function<void()> shield;                       // the star protection
  };
  static inline PlayerHelps playerHelps;
  // Replaces the toasts (tests); unset, a toast is made from toastPrefab under the store panel, or
  // the menu's toast without a template.
  static inline std::function<void(const std::string&)> showToast;
  // Where toasts stand on the panel: the first near the bottom, each further one above.
  static constexpr float kToastBottom = 56;
  static constexpr float kToastStep = 60;

  void onCreated() override;
  void onEnable() override;

  void BuyStrawberry();
  void BuyLollipop();
  void BuyShield();
  void BuyHiddenBlocks();
  void ShowVideoAd();
  void Buy1000Coins();
  void Buy5000Coins();
  void Buy10000Coins();
  void BuyRemoveAds();
  // Saves the balance and writes it into the HUD and store labels that still exist.
  void updateCoinsTexts();

  // "200 金币": a coin price as its card shows it.
  static std::string coinPriceText(int price);

  BL_OPERATIONS_DECLARE();

 private:
  // False (after the failure toast) when the balance is below the price.
  bool canPay(int price);
  void paid(int price);
  void toast(const std::string& text);
  void setCard(engine::GameObject* card, const std::string& title, const std::string& price);
  void refreshPrices();
};

}  // namespace game
