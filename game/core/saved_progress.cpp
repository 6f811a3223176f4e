/*
 * Reads and writes the player's progress as typed values on top of the keyed preferences store.
 * The accessors share one Writer, whose construction installs the write-failure handler and whose
 * setters also record each write in the level report. After a failure the notice stays quiet until
 * a save outside a batch succeeds and calls noteSaved(). saveLevelFinish() runs the ordinary
 * setters inside one batch, so there only the commit decides success.
 */
#include "game/core/saved_progress.h"

#include <algorithm>

#include "engine/storage/preferences.h"
#include "game/core/decimal.h"
#include "game/core/level_report.h"
#include "game/core/static_strings.h"

namespace game {
namespace {

std::function<void()> g_notice;
bool g_told = false;  // the player was told of a failure and no save has gone through since

// Every failure is recorded in the report, but g_told lets only the first of a series reach the
// notice. The flag is set even when no notice is installed, so one installed later waits for a
// successful save and then a new failure.
void onWriteFailed(const std::string& why) {
  LevelReport::record("saveFailed", {{"reason", why}});
  if (g_told) return;
  g_told = true;
  if (g_notice) g_notice();
}

// Every write of saved progress goes through here, so the run's report lists it as a "save" event.
class Writer {
 public:
  // Runs once, on the first call of prefs(), so whatever goes through prefs() already has the
  // handler in place.
  Writer() { engine::Preferences::setWriteFailureHandler(&onWriteFailed); }
  int getInt(std::string_view key) { return engine::Preferences::instance().getInt(key); }
  int64_t getInt64(std::string_view key) { return engine::Preferences::instance().getInt64(key); }
  std::string getString(std::string_view key) { return engine::Preferences::instance().getString(key); }
  bool setInt(std::string_view key, int value) {
    LevelReport::record("save", {{"key", key}, {"value", value}});
    return done(engine::Preferences::instance().setInt(key, value));
  }
  bool setString(std::string_view key, std::string_view value) {
    LevelReport::record("save", {{"key", key}, {"value", value}});
    return done(engine::Preferences::instance().setString(key, value));
  }
  static bool done(bool ok) {
    // A write held back by a batch has not reached the disk yet; its commit tells.
    if (ok && !engine::Preferences::instance().inBatch()) SavedProgress::noteSaved();
    return ok;
  }
};

Writer& prefs() {
  static Writer w;
  return w;
}

}  // namespace

std::string SavedProgress::levelKey(std::string_view base, int level) {
  return std::string(base) + std::to_string(level);
}

// Limiting `add` to 2^32 either way never changes the result, because that is already more than
// any int can offset. With max 999999999, 999999990 + 50 gives 999999999, and 10 - 50 gives 0.
// `max` must not be negative.
int SavedProgress::addClamped(int value, int64_t add, int max) {
  // Both operands fit in 33 bits, so the 64-bit sum cannot overflow.
  const int64_t sum = static_cast<int64_t>(value) + std::clamp<int64_t>(add, -(int64_t{1} << 32), int64_t{1} << 32);
  return static_cast<int>(std::clamp<int64_t>(sum, 0, max));
}

int SavedProgress::coins() {
  // The clamp comes before the narrowing to int: a stored 5000000000 reads as 999999999 instead of
  // wrapping, and a negative balance reads as 0.
  return static_cast<int>(std::clamp<int64_t>(prefs().getInt64(StaticStrings::PrefsCoins), 0, kMaxCoins));
}
void SavedProgress::setCoins(int coins) {
  prefs().setInt(StaticStrings::PrefsCoins, coins);
}

int SavedProgress::points(int level) {
  return prefs().getInt(levelKey(StaticStrings::PrefsPoints, level));
}
void SavedProgress::setPoints(int level, int points) {
  prefs().setInt(levelKey(StaticStrings::PrefsPoints, level), points);
}
int SavedProgress::stars(int level) {
  return prefs().getInt(levelKey(StaticStrings::PrefsStars, level));
}
void SavedProgress::setStars(int level, int stars) {
  prefs().setInt(levelKey(StaticStrings::PrefsStars, level), stars);
}

bool SavedProgress::levelUnlocked(int level) {
  // Any non-zero value opens the level, as the menu reads it.
  return prefs().getInt(levelKey(StaticStrings::PrefsUnlockedLevels, level)) != 0;
}
void SavedProgress::unlockLevel(int level) {
  prefs().setInt(levelKey(StaticStrings::PrefsUnlockedLevels, level), 1);
}
int SavedProgress::maxUnlockedLevel() {
  return prefs().getInt(StaticStrings::PrefsMaxUnlockedLvl);
}
void SavedProgress::setMaxUnlockedLevel(int level) {
  prefs().setInt(StaticStrings::PrefsMaxUnlockedLvl, level);
}

std::string SavedProgress::playerState() {
  return prefs().getString(StaticStrings::PrefsPlayerState);
}
void SavedProgress::setPlayerState(std::string_view value) {
  prefs().setString(StaticStrings::PrefsPlayerState, value);
}
void SavedProgress::setPlayerState(PlayerState state) {
  setPlayerState(formatPlayerState(state));
}
// Writes an empty value rather than removing the key; without a semicolon in it,
// parsePlayerState() returns nothing.
void SavedProgress::clearPlayerState() {
  setPlayerState(std::string_view{});
}

// Splits at the first semicolon, so "3;12" gives lifes 3 and level 12. Both halves must parse, but
// neither is checked against a range here, so callers have to do that before using the level.
std::optional<SavedProgress::PlayerState> SavedProgress::parsePlayerState(std::string_view value) {
  const auto semi = value.find(';');
  if (semi == std::string_view::npos) return std::nullopt;
  auto lifes = parseDecimalInt(value.substr(0, semi));
  auto level = parseDecimalInt(value.substr(semi + 1));
  if (!lifes || !level) return std::nullopt;
  return PlayerState{*lifes, *level};
}

std::string SavedProgress::formatPlayerState(PlayerState state) {
  return std::to_string(state.lifes) + ";" + std::to_string(state.level);
}

bool SavedProgress::removedAds() {
  // Only exactly 1 counts here, unlike the sound and rating flags, where any non-zero value does.
  return prefs().getInt(StaticStrings::PrefsPlayerRemovedAds) == 1;
}
void SavedProgress::setRemovedAds() {
  prefs().setInt(StaticStrings::PrefsPlayerRemovedAds, 1);
}

bool SavedProgress::soundMuted() {
  // Any non-zero value mutes, as the menu's toggle reads it.
  return prefs().getInt(StaticStrings::PrefsPlayerSoundEnabled) != 0;
}
void SavedProgress::setSoundMuted(bool muted) {
  prefs().setInt(StaticStrings::PrefsPlayerSoundEnabled, muted ? 1 : 0);
}

int SavedProgress::rateDialogShowCount() {
  return prefs().getInt(StaticStrings::PrefsRateDialog);
}
void SavedProgress::setRateDialogShowCount(int count) {
  prefs().setInt(StaticStrings::PrefsRateDialog, count);
}
bool SavedProgress::rateWasDone() {
  // Any non-zero value means the player has rated or declined for good.
  return prefs().getInt(StaticStrings::PrefsRateWasDone) != 0;
}
void SavedProgress::setRateWasDone() {
  prefs().setInt(StaticStrings::PrefsRateWasDone, 1);
}

SavedProgress::FinishResult SavedProgress::saveLevelFinish(int n, int score, int maxScore, int coins, PlayerState state,
                                                           int alsoUnlock) {
  prefs();  // the failure handler is in place before the first write
  // Must be opened before the setters below, which would otherwise each be saved on their own and
  // could leave a partly saved finish.
  engine::Preferences::Batch batch;
  FinishResult r;
  // Read before setPoints(), so the result carries the previous best and not this run's score.
  r.best = points(n);
  r.stars = starsForScore(score, maxScore);
  // Equalling the best is not a new high score. Points and stars are written together, so the
  // stored stars belong to the stored best, while r.stars always describes this run.
  if (score > r.best) {
    setPoints(n, score);
    setStars(n, r.stars);
    r.newHighScore = true;
  }
  // The maximum only grows and stops at LevelsCount: replaying level 3 with a maximum of 10 keeps
  // 10, and finishing level 80 does not raise it to 81.
  if (maxUnlockedLevel() < n + 1 && n + 1 <= StaticStrings::LevelsCount) setMaxUnlockedLevel(n + 1);
  unlockLevel(n + 1);
  if (alsoUnlock > 0) unlockLevel(alsoUnlock);
  setCoins(coins);
  setPlayerState(state);
  // The setters' own results are ignored because their writes are still held back; the commit's
  // result becomes r.saved and, on success, lets the next failure be told again.
  r.saved = Writer::done(batch.commit());
  return r;
}

void SavedProgress::setFailureNotice(std::function<void()> notice) {
  // Creates the Writer if nothing has used it yet, so the failure handler is installed together
  // with the notice.
  prefs();
  g_notice = std::move(notice);
}

void SavedProgress::noteSaved() {
  g_told = false;
}

int SavedProgress::starsForScore(int score, int maxScore) {
  // Single precision throughout, multiply before divide: M * 6 / 10 is not M * 0.6 at the edges.
  const float s = static_cast<float>(score);
  const float m = static_cast<float>(maxScore);
  // For a maximum of 1000 the edges are 600 and 750: 599 earns 1 star, 600 earns 2 and 750 earns
  // 3, since a score on an edge gets the higher count.
  const float two = m * 6.0f / 10.0f;
  const float three = m * 7.5f / 10.0f;
  if (s < two) return 1;
  if (s < three) return 2;
  return 3;
}

int SavedProgress::firstLevelOfNextWorld(int level) {
  // Levels count from 1, so subtracting 1 first keeps level 20 in the first world: 19 / 20 is 0
  // and the result is 21, while level 21 gives 41. There is no cap here: levels 61 to 80 give 81,
  // which is above LevelsCount.
  return ((level - 1) / 20) * 20 + 21;
}

}  // namespace game
