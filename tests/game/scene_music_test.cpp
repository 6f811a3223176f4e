// The level's music manager: place pieces, the star music and its end, mute, and the effects'
// temporary sources.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "game/audio/game_music_manager.h"
#include "scene_test_support.h"

using game::GameManager;
using game::GameMusicManager;

namespace {

// Each test loads a level, calls the manager directly and moves game time on by the lengths of the
// clips, so no check depends on a fixed duration in seconds. The piece playing is compared by clip
// name.
class MusicTest : public scenetest::LevelSceneTest {
 protected:
  // Looks the manager up through GameManager on each call, so it needs a loaded level. A reference
  // kept from it belongs to that level; after another loadLevel, call it again.
  GameMusicManager& music() { return *GameManager::Instance().MusicManager.get(); }
  std::string current() {
    auto c = music().currentClip();
    // No clip gives an empty name, so a comparison fails as a normal expectation instead of
    // dereferencing null.
    return c ? c->name() : "";
  }
  int temporarySources() {
    int n = 0;
    // Objects already marked as removed can still be in the list, so they are left out of the
    // count.
    for (engine::GameObject* o : engine::allObjects())
      n += o->name() == game::kTemporaryAudioSourceName && !o->removed();
    return n;
  }
  // Runs whole frames covering `seconds` of game time.
  void run(double seconds) { engine.runFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(MusicTest, EveryClipIsThereAndTheMainClipFollowsTheLevel) {
  loadLevel(20);
  auto& m = music();
  for (const auto* clip : {&m.MainMusic,        &m.CloudsMusic,        &m.UndergroundMusic, &m.WaterMusic,
                           &m.CastleMusic,      &m.BossMusic,          &m.StarMusic,        &m.coinClip,
                           &m.enemyStompClip,   &m.jumpNormalClip,     &m.jumpWaterClip,    &m.hitBlockClip,
                           &m.destroyBlockClip, &m.mushroomAppearClip, &m.playerGrowupClip, &m.playerDecreaseLifeClip,
                           &m.shotClip,         &m.enemyDeadClip,      &m.enterPipeClip,    &m.iceBlockClip,
                           &m.runningTimeClip,  &m.trampoline1Clip,    &m.trampoline2Clip,  &m.slidingEnemyBounceClip,
                           &m.baloonClip,       &m.enemyStoneClip,     &m.explosionClip,    &m.fallingBlockClip,
                           &m.flyingFishClip,   &m.ghostClip,          &m.gameOverClip,     &m.levelClearClip,
                           &m.highscoreClip,    &m.flagDownClip}) {
    ASSERT_NE(*clip, nullptr);
    EXPECT_GT((*clip)->length(), 0.0f);
  }
  EXPECT_EQ(m.mainClip, m.CastleMusic);
  EXPECT_EQ(m.currentClip(), nullptr);  // the intro starts the music, not the set-up
  m.PlayUndergroundMusic();
  // Goes back to mainClip, which is the castle piece at level 20, and not to MainMusic.
  m.PlayMainClip();  // leaving a bonus area of a castle level
  EXPECT_EQ(current(), "castle_music");
  EXPECT_EQ(m.GetAudioClip(), m.CastleMusic);

  loadLevel(21);
  playIntro();
  EXPECT_EQ(music().mainClip, music().MainMusic);
}

TEST_F(MusicTest, MutingTwiceThenUnmutingRestoresTheFirstVolume) {
  loadLevel(1);
  playIntro();
  auto& m = music();
  // A volume other than 1 shows that the old value comes back and not a default. If the second
  // mute stored the current volume, it would store 0 over the 0.7.
  m.audioSource->setVolume(0.7f);
  m.MuteMusic(true);
  m.MuteMusic(true);
  EXPECT_EQ(m.audioSource->volume(), 0.0f);
  m.MuteMusic(false);
  EXPECT_FLOAT_EQ(m.audioSource->volume(), 0.7f);
}

TEST_F(MusicTest, StarMusicHandsBackToThePieceOfThePlaceAndEndsTheProtection) {
  loadLevel(2);
  playIntro();
  auto& m = music();
  m.PlayMainMusic();
  m.PlayStarMusic();
  EXPECT_EQ(current(), "star_music");
  m.PlayWaterMusic();  // entering a bonus area during the star: the star plays on
  EXPECT_EQ(current(), "star_music");
  // The piece asked for during the star is only remembered; it is the one to play when the star
  // ends.
  EXPECT_EQ(m.savedClip, m.WaterMusic);
  m.PlayBossMusic();  // the boss always takes over
  EXPECT_EQ(current(), "boss_music");
  // The star now starts over the boss piece, so that becomes the one to return to, in place of the
  // water music saved earlier.
  m.PlayStarMusic();
  const double len = m.StarMusic->lengthSeconds();
  // Stops 0.1 s before the star's end; the next run of 0.2 s then lands 0.1 s after it.
  run(len - 0.1);
  EXPECT_TRUE(m.isInvoking("DisablePlayerProtected"));
  run(0.2);
  EXPECT_FALSE(m.isInvoking("DisablePlayerProtected"));
  EXPECT_EQ(current(), "boss_music");
}

TEST_F(MusicTest, ASecondStarRestartsTheCountInsteadOfEndingEarly) {
  loadLevel(2);
  playIntro();
  auto& m = music();
  m.PlayMainMusic();
  m.PlayStarMusic();
  const double len = m.StarMusic->lengthSeconds();
  // With a clip of length L, the second star starts at L/2 and ends at 1.5 L. The checks fall at L
  // + 0.2, after the first end, and at 1.5 L + 0.2, after the second.
  run(len / 2);
  m.PlayStarMusic();
  run(len / 2 + 0.2);  // the first star's end has passed
  EXPECT_TRUE(m.isInvoking("DisablePlayerProtected"));
  EXPECT_TRUE(m.isInvoking("PlaySavedClip"));
  EXPECT_EQ(current(), "star_music");
  run(len / 2);
  EXPECT_FALSE(m.isInvoking("DisablePlayerProtected"));
  EXPECT_EQ(current(), "main_music");
}

TEST_F(MusicTest, StarEndAfterDeathLeavesTheMusicSilent) {
  loadLevel(2);
  playIntro();
  game::PlayerController& hero = addHero();
  auto& m = music();
  m.PlayMainMusic();
  m.PlayStarMusic();
  // Death comes while the star plays, so the saved main music must not start when the star's time
  // is up.
  hero.isDead = true;
  run(m.StarMusic->lengthSeconds() + 0.1);
  EXPECT_FALSE(m.audioSource->isPlaying());
}

TEST_F(MusicTest, EffectsOverlapOnTemporarySourcesThatGoAfterTheClip) {
  loadLevel(1);
  playIntro();
  auto& m = music();
  m.PlayCoinSound();
  m.PlayCoinSound();
  EXPECT_EQ(temporarySources(), 2);
  // Looks 0.05 s before the clip's end and then 0.05 s after it.
  run(m.coinClip->lengthSeconds() - 0.05);
  EXPECT_EQ(temporarySources(), 2);
  run(0.1);
  EXPECT_EQ(temporarySources(), 0);
}

// With the null mixer nothing is heard, so nothing is synthesized: the level, its music and its
// effects run on lengths alone.
TEST_F(MusicTest, ASilentLevelSynthesizesNoSound) {
  // Empties the library first, so that clips rendered by earlier tests in this process cannot
  // affect the result.
  engine::SoundLibrary::clear();
  loadLevel(1);
  playIntro();
  auto& m = music();
  m.PlayCoinSound();
  m.PlayStarMusic();
  run(1.0);
  EXPECT_EQ(current(), "star_music");
  for (const std::string& name : engine::SoundLibrary::names()) {
    EXPECT_FALSE(engine::SoundLibrary::clip(name)->rendered()) << name;
  }
}

TEST_F(MusicTest, FlagDownIsFollowedByTheLevelClearSound) {
  loadLevel(1);
  playIntro();
  auto& m = music();
  m.PlayFlagDownSound();
  run(m.flagDownClip->lengthSeconds() + 0.05);
  int clears = 0;
  for (engine::GameObject* o : engine::allObjects()) {
    // The name check leaves out sources that are not temporary, such as the one for music. The
    // comparison adds 1 for a match, so a sound started twice would give 2.
    if (auto* s = o->getComponent<engine::AudioSource>(); s && o->name() == game::kTemporaryAudioSourceName) {
      clears += s->clip() == m.levelClearClip;
    }
  }
  EXPECT_EQ(clears, 1);
}

}  // namespace
