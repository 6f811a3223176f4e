// The level camera and its background: the fixed view, following between the bounds, the two
// layers' parallax and re-centring, the tiles' leapfrog, and the picture sets by level and area.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/player/background_sprite_move.h"
#include "game/player/camera_follow_player.h"
#include "game/player/game_background.h"
#include "scene_test_support.h"

using game::BackgroundSpriteMove;
using game::CameraFollowPlayer;
using game::GameBackground;
using game::GameManager;

namespace {

class CameraTest : public scenetest::LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    loadLevel(1);
    playIntro();
    cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    follow = cam->getComponent<CameraFollowPlayer>();
    ASSERT_NE(follow, nullptr);
    GameManager::Instance().mapBoundsMax = 200;
    target = &engine::SceneManager::activeScene().createObject("Target");
    follow->followedObject = target;
  }
  float camX() const { return cam->transform().position().x; }
  // Moves the target and runs one frame.
  void moveTo(float x) {
    target->transform().setPosition({x, 0, 0});
    engine.frame();
  }
  float localX(const engine::Ref<engine::GameObject>& layer) const { return layer->transform().position().x - camX(); }

  engine::Camera* cam = nullptr;
  CameraFollowPlayer* follow = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(CameraTest, TheViewIsNineteenByElevenAndStartsAtTheLeftEdge) {
  EXPECT_NEAR(follow->screenWidth, 24.18f, 0.01f);
  EXPECT_NEAR(GameManager::Instance().cameraWidth, 24.18f, 0.01f);
  EXPECT_NEAR(cam->aspect(), 19.0f / 11.0f, 1e-5f);
  // Starts with the map's left edge at the view's left edge (the hero-less level never moved it).
  EXPECT_NEAR(camX(), 12.09f, 0.01f);
  EXPECT_NEAR(cam->viewRect().x, 0.0f, 0.01f);
  // The 1280 x 720 window is wider: bars left and right, the view's shape kept.
  const engine::Rect px = cam->pixelRect();
  EXPECT_NEAR(px.width / px.height, 19.0f / 11.0f, 0.01f);
  EXPECT_GT(px.x, 0.0f);
}

TEST_F(CameraTest, FollowsInsideTheBounds) {
  const float half = follow->screenWidth / 2;
  struct Case {
    float target, expected;
  };
  for (const Case c : {Case{3, half}, Case{50, 50}, Case{199, 200 - half}, Case{500, 200 - half}, Case{-10, half}}) {
    moveTo(c.target);
    EXPECT_NEAR(camX(), c.expected, 1e-4f) << c.target;
  }
  // The left bound moves right: the view never shows left of it.
  GameManager::Instance().mapBoundsMin = 40;
  moveTo(45);
  EXPECT_NEAR(camX(), 40 + half, 1e-4f);
}

TEST_F(CameraTest, AnAreaNarrowerThanTheViewShowsItsLeftEdge) {
  const float w = follow->screenWidth;
  EXPECT_FLOAT_EQ(CameraFollowPlayer::clampedX(5, 10, 20, w), 10 + w / 2);
  EXPECT_FLOAT_EQ(CameraFollowPlayer::clampedX(50, 10, 20, w), 10 + w / 2);
  EXPECT_FLOAT_EQ(CameraFollowPlayer::clampedX(15, 0, 100, 10), 15);
}

TEST_F(CameraTest, NoFollowingWhilePausedOrWithoutATarget) {
  moveTo(50);
  engine::Time::setTimeScale(0);
  moveTo(80);
  EXPECT_NEAR(camX(), 50, 1e-4f);
  engine::Time::setTimeScale(1);
  follow->followedObject.reset();
  moveTo(90);
  EXPECT_NEAR(camX(), 50, 1e-4f);
}

TEST_F(CameraTest, LayersShiftAtTheirSpeedsAndRecentreAfterAJump) {
  moveTo(30);
  moveTo(31);
  const float near0 = localX(follow->background1);
  const float far0 = localX(follow->background2);
  moveTo(33);  // a step of 2: shifted
  EXPECT_NEAR(localX(follow->background1) - near0, -2 * 0.9f, 1e-4f);
  EXPECT_NEAR(localX(follow->background2) - far0, -2 * 0.5f, 1e-4f);
  moveTo(80);  // a jump of 47 (a pipe into a bonus area): both layers re-centre on the camera
  EXPECT_NEAR(localX(follow->background1), 0, 1e-4f);
  EXPECT_NEAR(localX(follow->background2), 0, 1e-4f);
}

TEST_F(CameraTest, TilesLeapfrogSoTheViewIsAlwaysCovered) {
  auto tiles = cam->gameObject().getComponentsInChildren<BackgroundSpriteMove>();
  ASSERT_EQ(tiles.size(), 4u);
  const float w = tiles[0]->sizeX;
  EXPECT_NEAR(w, 26.0f, 1e-4f);  // wider than the view
  for (float x = 12; x < 190; x += 1.5f) {
    moveTo(x);
    const float left = camX() - follow->screenWidth / 2;
    const float right = camX() + follow->screenWidth / 2;
    for (engine::GameObject* layer : {follow->background1.get(), follow->background2.get()}) {
      float lo = 1e9f, hi = -1e9f;
      for (BackgroundSpriteMove* t : layer->getComponentsInChildren<BackgroundSpriteMove>()) {
        const float tx = t->transform().position().x;
        lo = std::min(lo, tx - w / 2);
        hi = std::max(hi, tx + w / 2);
      }
      ASSERT_LE(lo, left) << "at " << x;
      ASSERT_GE(hi, right) << "at " << x;
    }
  }
  // After a leapfrog the tiles overlap by a sixteenth, never leave a gap.
  auto pair = follow->background2->getComponentsInChildren<BackgroundSpriteMove>();
  const float gap = std::fabs(pair[0]->transform().position().x - pair[1]->transform().position().x);
  EXPECT_NEAR(gap, w - BackgroundSpriteMove::kSeamOverlap, 1e-3f);
}

TEST_F(CameraTest, PictureSetsByLevelAndBonusArea) {
  auto* back = cam->getComponent<GameBackground>();
  ASSERT_NE(back, nullptr);
  struct Case {
    int level;
    const GameBackground::Pair* set;
  };
  for (const Case c : {Case{1, &back->world1}, Case{20, &back->castle}, Case{21, &back->world2},
                       Case{30, &back->castle}, Case{31, &back->world2}, Case{55, &back->world3},
                       Case{61, &back->world4}, Case{80, &back->castle}, Case{81, nullptr}}) {
    EXPECT_EQ(back->setForLevel(c.level), c.set) << c.level;
  }
  // All sixteen pictures are there and different.
  std::vector<engine::Sprite> all;
  for (const auto* set : {&back->world1, &back->world2, &back->world3, &back->world4, &back->castle, &back->bonus1,
                          &back->bonus2, &back->bonus3}) {
    for (const auto& s : *set) {
      ASSERT_TRUE(static_cast<bool>(s));
      for (const auto& o : all) EXPECT_FALSE(o == s);
      all.push_back(s);
    }
  }
  EXPECT_TRUE(back->back1 == back->world1[0]);
  EXPECT_TRUE(back->back2 == back->world1[1]);

  // The keeping step runs on every call: Water after Underground keeps the underground pair.
  back->setBonusBackground(game::Enums::BonusLevelType::Underground);
  back->setBonusBackground(game::Enums::BonusLevelType::Water);
  EXPECT_TRUE(back->back1 == back->bonus3[0]);
  back->resetBackground();
  EXPECT_TRUE(back->back1 == back->bonus1[0]);
  EXPECT_TRUE(back->back2 == back->bonus1[1]);

  // A change shows on the tiles in the next frame.
  back->SetSprites(std::vector<engine::Sprite>(back->castle.begin(), back->castle.end()));
  EXPECT_EQ(back->GetSprites().size(), 2u);
  engine.frame();
  for (BackgroundSpriteMove* t : cam->gameObject().getComponentsInChildren<BackgroundSpriteMove>()) {
    EXPECT_TRUE(t->render->sprite() == (t->isForeground ? back->castle[0] : back->castle[1]));
  }
}

// The hero arrives in a bonus area at the end of a tween, after the frame's updates; the camera is
// there in that same frame, so the tiles must draw the area's pictures in that frame too.
TEST_F(CameraTest, APictureChangeAtATweensEndIsDrawnInThatFrame) {
  auto* back = cam->getComponent<GameBackground>();
  ASSERT_NE(back, nullptr);
  engine::TweenOptions o;
  o.time = 0.05f;
  o.onCompleteCall = [back] { back->setBonusBackground(game::Enums::BonusLevelType::Underground); };
  engine::Tween::valueTo(*target, 0, 1, o);
  bool changed = false;
  for (int i = 0; i < 10 && !changed; ++i) {
    engine.frame();
    changed = back->back1 == back->bonus1[0];
  }
  ASSERT_TRUE(changed);
  for (BackgroundSpriteMove* t : cam->gameObject().getComponentsInChildren<BackgroundSpriteMove>()) {
    EXPECT_TRUE(t->render->sprite() == (t->isForeground ? back->bonus1[0] : back->bonus1[1]));
  }
}

// The hero's bonus-area moves reach the level's background through the level's services: the area's pair
// shows on the way in, the level's own pair on the way out, and a checkpoint keeps what shows.
TEST_F(CameraTest, TheHerosBonusAreaCallsSwitchTheLevelsBackground) {
  auto* back = cam->getComponent<GameBackground>();
  ASSERT_NE(back, nullptr);
  game::LevelServices::background().setBonusBackground(game::Enums::BonusLevelType::Clouds);
  EXPECT_TRUE(back->back1 == back->bonus2[0]);
  EXPECT_TRUE(back->back2 == back->bonus2[1]);
  const std::vector<engine::Sprite> kept = game::LevelServices::background().GetSprites();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[0] == back->bonus2[0]);
  game::LevelServices::background().resetBackground();
  EXPECT_TRUE(back->back1 == back->world1[0]);
  EXPECT_TRUE(back->back2 == back->world1[1]);
}

}  // namespace

namespace {

// A picture tiles without a seam when its last column runs into its first no more abruptly than any
// two neighbouring columns inside it do.
TEST(BackgroundArt, EveryPictureTilesSideBySideWithoutASeam) {
  auto atlas = engine::SpriteAtlas::load("Sprites/backgrounds.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->names().size(), 16u);
  for (const std::string& name : atlas->names()) {
    const engine::Sprite s = atlas->get(name);
    const engine::Rect r = s.rect();
    const auto* tex = s.texture();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    auto differing = [&](int a, int b) {
      int n = 0;
      for (int y = 0; y < h; ++y) n += !(tex->pixel(x0 + a, y0 + y) == tex->pixel(x0 + b, y0 + y));
      return n;
    };
    int inner = 0;
    for (int x = 0; x + 1 < w; ++x) inner = std::max(inner, differing(x, x + 1));
    EXPECT_LE(differing(w - 1, 0), inner) << name;
  }
}

}  // namespace
