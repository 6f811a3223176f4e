#pragma once
// The automated player's two jobs: a beam search over held macro-actions for a script that finishes
// a level, and the difficulty measure (the committed script replayed with a human's timing errors).
// Both branch a running level by forking the process (node.cpp), so every core works at once and no
// candidate replays the frames before it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/forward_model.h"

namespace autoplay {

struct SearchOptions {
  int level = 1;
  std::string mapFile;
  int stars = 1;         // the stars the found script must earn (3: also collect enough)
  double budget = 120;   // seconds of wall time
  std::string out;       // the script file written
  int jobs = 0;          // frontier nodes expanding at once (0: every core)
  int beam = 0;          // frontier kept per round (0: from jobs)
  int macroFrames = 10;  // frames each macro-action is held
  bool progress = true;  // progress lines on stderr
};

// Searches, writes the script and prints the final line. Returns the exit status (0: found).
int runSearch(const SearchOptions& options);

struct DifficultyOptions {
  int level = 1;
  std::string mapFile;
  std::string script;  // default: assets/Maps/levelN.input.txt
  int runs = 200;
  int jitter = 3;  // each press and release moves by up to this many frames either way
  uint64_t seed = 1;
  std::string png;  // default: levelN-difficulty.png
  int jobs = 0;
};

int runDifficulty(const DifficultyOptions& options);

// ---- shared by both: the process tree ----

// What a branch reports after its frames: the state that scores it.
struct Report {
  uint32_t id = 0;
  int32_t frame = 0;
  float x = 0, y = 0, vx = 0, vy = 0;
  int32_t score = 0;
  int32_t maxScore = 0;
  int32_t lifes = 0;
  int32_t stars = 0;
  int32_t bossLifes = 0;
  float bossX = 0, bossY = 0;
  float flagX = 0, flagY = 0;
  float mapWidth = 0;
  float bonusMapPosition = 0;
  uint8_t alive = 0, finished = 0, died = 0, onGround = 0, inBonus = 0, swimming = 0, hasBoss = 0, hasFlag = 0;
  char cause[24] = {};
  // The difficulty measure's runs: where the hero stood once the level's intro was over, and the
  // furthest x he reached outside bonus areas.
  float startX = 0, furthestX = 0;
};

Report reportOf(const game::ModelState& s, uint32_t id);

int coreCount();

}  // namespace autoplay
