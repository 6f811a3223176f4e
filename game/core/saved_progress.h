#pragma once
// Saved progress on the preferences store. Every key is a StaticStrings key name, per-level keys with
// the decimal level number appended ("STARS12"). Absent keys read as 0 or "".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SavedProgress {
 public:
  // The coin balance and scores stay within this range wherever something is added to them, so a
  // huge saved balance or a long run can never overflow.
  static constexpr int kMaxCoins = 999999999;
  static constexpr int kMaxScore = 999999999;
  // value + add, kept within 0 .. max (computed in 64 bits).
  static int addClamped(int value, int64_t add, int max);
  static int addCoins(int balance, int64_t add) { return addClamped(balance, add, kMaxCoins); }
  static int addScore(int score, int64_t add) { return addClamped(score, add, kMaxScore); }

  // "STARS" + 12 -> "STARS12".
  static std::string levelKey(std::string_view base, int level);

  // The stored balance (kept as a 64-bit value), read within 0 .. kMaxCoins.
  static int coins();
  static void setCoins(int coins);

  static int points(int level);  // best score of the level
  static void setPoints(int level, int points);
  static int stars(int level);  // 1..3, 0 when never finished
  static void setStars(int level, int stars);

  static bool levelUnlocked(int level);  // the stored flag only (level 1 is open by the menu's rule)
  static void unlockLevel(int level);
  static int maxUnlockedLevel();
  static void setMaxUnlockedLevel(int level);

  // "p;n": power state p saved in level n; "" when none.
  struct PlayerState {
    int lifes = 1;
    int level = 0;
  };
  static std::string playerState();
  static void setPlayerState(std::string_view value);
  static void setPlayerState(PlayerState state);
  static void clearPlayerState();
  // Two decimal integers separated by ";". Nothing for "" and for anything malformed.
  static std::optional<PlayerState> parsePlayerState(std::string_view value);
  static std::string formatPlayerState(PlayerState state);

  static bool removedAds();
  static void setRemovedAds();

  // The key is named for "enabled" but stores "muted": 1 = muted.
  static bool soundMuted();
  static void setSoundMuted(bool muted);

  static int rateDialogShowCount();
  static void setRateDialogShowCount(int count);
  static bool rateWasDone();
  static void setRateWasDone();

  // What the level finish saved: the stored best before it, the stars of this run's score, whether
  // it beat the best, and whether the save reached the disk.
  struct FinishResult {
    int best = 0;
    int stars = 0;
    bool newHighScore = false;
    bool saved = false;
  };
  // The level finish's saves, in one transaction: the best score and its stars (when beaten), the
  // next level's unlock and MAX_UNLOCKED_LVL, the coin balance, the power state; `alsoUnlock` (> 0)
  // also unlocks that level (a boss opens the next world). A kill at any moment leaves either all
  // of it or none.
  static FinishResult saveLevelFinish(int level, int score, int maxScore, int coins, PlayerState state,
                                      int alsoUnlock = 0);

  // A save that did not reach the disk records a "saveFailed" report event and, once until a save
  // goes through again, calls the notice (the game shows a toast). Installed by the game's start-up.
  static void setFailureNotice(std::function<void()> notice);
  // A save went through: the next failure is told again.
  static void noteSaved();

  // Stars for a score: 1 below 60 % of the maximum, 2 below 75 %, else 3; computed in single
  // precision exactly as written (M * 6 / 10 and M * 7.5 / 10), so the edges match the shown stars.
  static int starsForScore(int score, int maxScore);

  // The first level of the world after the one that holds `level` (worlds of 20 levels).
  static int firstLevelOfNextWorld(int level);
};

}  // namespace game
