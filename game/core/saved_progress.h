#pragma once
// Saved progress on the preferences store. Every key is a StaticStrings key name, per-level keys with
// the decimal level number appended ("STARS12"). Absent keys read as 0 or "".

#include <optional>
#include <string>
#include <string_view>

namespace game {

class SavedProgress {
 public:
  // "STARS" + 12 -> "STARS12".
  static std::string levelKey(std::string_view base, int level);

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

  // Stars for a score: 1 below 60 % of the maximum, 2 below 75 %, else 3; computed in single
  // precision exactly as written (M * 6 / 10 and M * 7.5 / 10), so the edges match the shown stars.
  static int starsForScore(int score, int maxScore);

  // The first level of the world after the one that holds `level` (worlds of 20 levels).
  static int firstLevelOfNextWorld(int level);
};

}  // namespace game
