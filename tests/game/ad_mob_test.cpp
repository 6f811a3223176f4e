// The two components named after a direct advert network: one hides its object on every second
// call, the other keeps one flag for the whole run.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/monetisation/ad_mob_disable.h"

namespace {

TEST(AdMob, DisableHidesTheObjectOnEverySecondCall) {
  engine::Engine engine;
  engine::GameObject& banner = engine::SceneManager::activeScene().createObject("AdMobBanner");
  auto& d = banner.addComponent<game::AdMobDisable>();
  d.disable();
  EXPECT_TRUE(banner.activeSelf());
  d.disable();  // the count before was odd
  EXPECT_FALSE(banner.activeSelf());
  banner.setActive(true);
  d.disable();
  EXPECT_TRUE(banner.activeSelf());
  banner.sendMessage("disable");  // also by name, as a button event reaches it
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_EQ(d.hitCount, 4);
}

TEST(AdMob, TheHouseAdvertFlagIsOneForTheRun) {
  game::AdMobObjectSingleton& a = game::AdMobObjectSingleton::Instance();
  EXPECT_FALSE(a.houseAdDisplayed);
  a.houseAdDisplayed = true;
  EXPECT_TRUE(game::AdMobObjectSingleton::Instance().houseAdDisplayed);
  EXPECT_EQ(&a, &game::AdMobObjectSingleton::Instance());
  a.houseAdDisplayed = false;
}

}  // namespace
