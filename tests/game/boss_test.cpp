// A boss fight in the real level scene (music manager, HUD, hero): the fight starts when the boss
// wakes (timer stopped, boss music); its death gives 7,000 points, mutes the music and 3 s later
// finishes the level and opens the next world; the final boss finishes the game. And the hazards'
// sounds, heard only near the camera.

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/audio/game_music_manager.h"
#include "game/core/saved_progress.h"
#include "game/enemies/enemy_boss_base.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/level/map_loader.h"
#include "game/player/player_controller.h"
#include "scene_test_support.h"

using engine::GameObject;
using game::EnemyBossBase;
using game::EnemyControllerBase;
using game::GameManager;
using game::SavedProgress;

namespace {

// The boss tests play a fight in a loaded arena and check what it leaves behind in the score,
// music, panels and saved progress. loadArena comes first, because boss() searches the objects of
// the current map loader; playIntro then runs the get-ready phase, and the tests move the boss,
// empty its life and step frames. The second fixture spawns projectiles and counts the sound
// objects they create. Saved progress outlives a scene load, so tests that unlock levels wipe it
// when done.
class BossFight : public scenetest::LevelSceneTest {
 protected:
  // Takes the first created object that carries an EnemyBossBase. ADD_FAILURE is used because a
  // fatal ASSERT_ needs a void function, so a reference must still be returned after the failure
  // is recorded.
  GameObject& boss() {
    for (const auto& r : game::currentMapLoader()->createdObjects) {
      if (r && r->getComponent<EnemyBossBase>()) return *r.get();
    }
    ADD_FAILURE() << "no boss";
    return *game::currentMapLoader()->createdObjects.front().get();
  }
  static EnemyControllerBase& base(GameObject& b) { return *b.getComponent<EnemyControllerBase>(); }
  static game::GameMusicManager& music() { return *GameManager::Instance().MusicManager.get(); }
  static engine::AudioSource& musicSource() { return *music().gameObject().getComponent<engine::AudioSource>(); }
  void loadArena(int level) {
    game::LevelReport::resetForTests();  // a fresh intro each time
    loadLevel(level, "kinds_boss.tmx");
  }
  // Turns seconds into whole frames at 60 a second; the added half rounds to the nearest, so 2.9 s
  // is 174 frames and 0.2 s is 12.
  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(BossFight, WakingStopsTheTimerAndPlaysTheBossMusic) {
  loadArena(10);
  GameObject& b = boss();
  // Out of the camera's sight until the intro's music has begun.
  const engine::Vec3 home = b.transform().position();
  b.transform().setPosition({200, home.y, 0});
  playIntro();
  run(1);
  // The intro and a further second have passed, yet the distant boss has not started its fight:
  // being in view is what wakes it, not time.
  EXPECT_FALSE(b.getComponent<EnemyBossBase>()->TimerStop);
  EXPECT_TRUE(GameManager::Instance().playerController->isInvoking("CountDown")) << "the level timer runs";
  b.transform().setPosition(home);
  // Waking may take a few frames after the boss is back in view. The loop stops at the first frame
  // with TimerStop set, and the ASSERT below catches a boss that never woke.
  for (int i = 0; i < 10 && !b.getComponent<EnemyBossBase>()->TimerStop; ++i) engine.frame();
  auto& bb = *b.getComponent<EnemyBossBase>();
  ASSERT_TRUE(bb.TimerStop);
  EXPECT_FALSE(GameManager::Instance().playerController->isInvoking("CountDown"));
  EXPECT_EQ(musicSource().clip(), music().BossMusic);
  EXPECT_TRUE(musicSource().isPlaying());
  EXPECT_TRUE(bb.audioSource->isPlaying()) << "the boss's own loop";
  const int timeLeft = menus().timeLeft();
  run(3);
  EXPECT_EQ(menus().timeLeft(), timeLeft) << "the level timer stands still through the fight";
}

TEST_F(BossFight, DeathGivesItsPointsAndThreeSecondsLaterOpensTheNextWorld) {
  struct Case {
    int level;
    int unlocks;  // 0: the final boss, which opens nothing
  };
  // The unlocked level is the first of the next block of twenty, not the level after the boss: 10,
  // 17 and 20 all open 21, and 40 opens 41.
  for (const Case c : {Case{10, 21}, Case{17, 21}, Case{20, 21}, Case{40, 41}, Case{80, 0}}) {
    SCOPED_TRACE(c.level);
    loadArena(c.level);
    GameObject& b = boss();
    auto& bb = *b.getComponent<EnemyBossBase>();
    // Every case loads the same arena map, so the final boss has to be marked by hand.
    if (c.unlocks == 0) bb.isFinalBoss = true;
    playIntro();
    engine.runFrames(3);
    const int score = GameManager::Instance().score;
    // Created anew in each pass, so a message logged by an earlier case cannot satisfy the checks
    // below.
    engine::LogCapture log;
    base(b).DecreaseLifeToZero();
    engine.frame();
    EXPECT_EQ(GameManager::Instance().score, score + 7000);
    EXPECT_TRUE(bb.started);
    EXPECT_EQ(base(b).animationSpeed, bb.dieAnimationSpeed);
    EXPECT_EQ(musicSource().volume(), 0) << "muted for the level-clear sound";
    EXPECT_FALSE(bb.audioSource->isPlaying());
    // With the single frame above this makes 175 frames since the death, just short of the 180
    // that 3 s take. The 12 frames run further down bring it to 187, so the finish must fall in
    // between.
    run(2.9f);
    EXPECT_FALSE(bb.levelClearShowed);
    EXPECT_FALSE(SavedProgress::levelUnlocked(21));
    run(0.2f);
    EXPECT_TRUE(bb.levelClearShowed);
    EXPECT_EQ(game::LevelReport::count("finish"), 1);
    EXPECT_EQ(menus().shownPanel(), std::optional<std::string>("levelFinish"));
    if (c.unlocks) {
      EXPECT_TRUE(SavedProgress::levelUnlocked(c.unlocks));
      EXPECT_TRUE(log.contains("Boss killed, show game finish"));
      EXPECT_TRUE(menus().levelCompleteNextLevelButton->activeInHierarchy());
    } else {
      EXPECT_TRUE(log.contains("Final boss killed"));
      EXPECT_FALSE(menus().levelCompleteNextLevelButton->activeInHierarchy()) << "the game is complete";
    }
    EXPECT_TRUE(b.activeInHierarchy()) << "a boss stays in the scene after death";
    // Without this wipe, level 21 would still be unlocked from the first case and the check before
    // the 3 s mark would fail in the next one.
    engine::Preferences::instance().deleteAll();
  }
}

TEST_F(BossFight, ABossFelledAfterTheHerosDeathStillOpensTheNextWorldAndSavesNothingElse) {
  loadArena(10);
  GameObject& b = boss();
  playIntro();
  engine.runFrames(3);
  GameManager::Instance().playerController->isDead = true;  // the last projectile flew after the death
  base(b).DecreaseLifeToZero();
  run(3.2f);
  EXPECT_TRUE(b.getComponent<EnemyBossBase>()->levelClearShowed);
  EXPECT_TRUE(SavedProgress::levelUnlocked(21));
  // The normal finish is what is held back here: the following level, the points and the player
  // state all stay unsaved, although the next world opens.
  EXPECT_FALSE(SavedProgress::levelUnlocked(11));
  EXPECT_EQ(SavedProgress::points(10), 0);
  EXPECT_EQ(SavedProgress::playerState(), "");
  engine::Preferences::instance().deleteAll();
}

TEST_F(BossFight, BossKilledBeforeItWokeStillEndsTheLevelWithoutAFightStart) {
  loadArena(10);
  GameObject& b = boss();
  auto& bb = *b.getComponent<EnemyBossBase>();
  const engine::Vec3 home = b.transform().position();
  b.transform().setPosition({200, home.y, 0});  // far from the camera: asleep
  playIntro();
  base(b).DecreaseLifeToZero();
  run(3.2f);
  EXPECT_TRUE(bb.levelClearShowed);
  EXPECT_TRUE(SavedProgress::levelUnlocked(21));
  // Dying does not count as waking: the end of the level came from the death alone, and the
  // fight's start never ran.
  EXPECT_FALSE(bb.TimerStop);
  // A dead enemy never wakes, so no boss music starts over the level-clear sound.
  b.transform().setPosition(home);
  // These 30 frames are three times what the waking test above grants a living boss, so a late
  // start would show.
  run(0.5f);
  EXPECT_FALSE(bb.TimerStop);
  EXPECT_NE(musicSource().clip(), music().BossMusic);
  EXPECT_FALSE(bb.audioSource->isPlaying());
}

}  // namespace

namespace {

class KindSounds : public scenetest::LevelSceneTest {
 protected:
  // Counts the objects that carry one-shot sounds, skipping those already marked removed that may
  // still be listed. Each comparison adds 1 or 0 to the total.
  static int temporarySources() {
    int n = 0;
    for (GameObject* o : engine::allObjects()) n += o->name() == "Temporary AudioSource" && !o->removed();
    return n;
  }
};

TEST_F(KindSounds, CannonBallsAndStonesAreHeardOnlyNearTheCamera) {
  loadLevel(1, "kinds_flying.tmx");
  playIntro();
  engine.frame();
  const float camX = engine::Camera::main()->transform().position().x;
  // Both templates are measured against this one baseline, which holds only because the frames at
  // the end of each pass let the earlier sound's object disappear.
  const int before = temporarySources();
  for (const char* t : {"enemyCannonBallPrefab", "enemyStonePrefab"}) {
    SCOPED_TRACE(t);
    engine::instantiate(t, {camX + 40, 0, 0});
    EXPECT_EQ(temporarySources(), before) << "fired off screen: silent";
    engine::instantiate(t, {camX + 2, 0, 0});
    EXPECT_EQ(temporarySources(), before + 1);
    engine.runFrames(60);  // the sounds end and their sources go
  }
}

}  // namespace
