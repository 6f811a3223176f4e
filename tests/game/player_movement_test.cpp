// The hero's movement from scripted input on small inline maps: walking, running, jumping with the
// held boost, ground contact, squatting, the camera's left wall and the level timer.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "game/core/tags.h"
#include "game/player/player_feet_controller.h"
#include "game/player/player_trigger_controller.h"
#include "hero_test_support.h"

using engine::Action;
using engine::InputScript;
using hero_testing::HeroLevel;

namespace {

using PlayerMovement = HeroLevel;

TEST_F(PlayerMovement, TheTemplateCarriesTheTriggersOthersTestAgainst) {
  game::PlayerController& p = build(flatGround());
  engine::GameObject& obj = p.gameObject();
  EXPECT_EQ(obj.tag(), game::Tags::Player);
  auto* feet = obj.transform().find("Feet");
  ASSERT_TRUE(feet);
  EXPECT_EQ(feet->gameObject().tag(), game::Tags::PlayerFeet);
  EXPECT_TRUE(feet->gameObject().getComponent<game::PlayerFeetController>());
  auto* head = obj.transform().find("Head");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->gameObject().tag(), game::Tags::PlayerHead);
  auto* trigger = obj.transform().find("BodyTrigger");
  ASSERT_TRUE(trigger);
  auto* tc = trigger->gameObject().getComponent<game::PlayerTriggerController>();
  ASSERT_TRUE(tc);
  EXPECT_EQ(tc->playerController.get(), &p);
  EXPECT_EQ(tc->coll->size(), p.coll->size());
  EXPECT_EQ(tc->coll->offset(), p.coll->offset());
  EXPECT_TRUE(tc->coll->isTrigger());
  EXPECT_EQ(game::GameManager::Instance().player.get(), &obj);
}

TEST_F(PlayerMovement, HoldingRightForTwoSecondsWalksAtTheWalkingSpeed) {
  build(flatGround());
  settle();
  EXPECT_GT(hero().feetContact, 0);
  const float x0 = pos().x;
  play(InputScript().holdAction(0, Action::Right, 120));
  frames(121);
  const float walked = pos().x - x0;
  EXPECT_NEAR(walked, 2 * hero().moveVelocitySlow, 0.5f);
  frames(5);
  EXPECT_EQ(hero().GetXVelocity(), 0);
}

}  // namespace
