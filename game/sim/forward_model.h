#pragma once
// The forward model: one level built in process and stepped frame by frame with a set of held
// actions, as `brickland --headless --level N [--map FILE] --input SCRIPT` plays it. Tools that search
// for or measure scripts (tools/autoplay), the level test and the benchmarks use it.
//
//   game::ForwardModel model({.level = 3});
//   while (!model.state().finished) model.step(game::held(engine::Action::Right));
//
// The level starts from a chosen saved state, never from the user's data folder: an empty store, or
// the caller's "PLAYER_STATE" value (its lifes and level, as the game saves them). The store lives in
// memory and the data folder points nowhere, so a run writes nothing to disk.
//
// The game keeps its level state in process-wide objects (GameManager, the report, the clock), so
// only one model lives in a process at a time. A running level cannot be copied in process; a search
// branches it by forking the process (the child carries on from the same frame, bit for bit), see
// tools/autoplay.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace game {

// A set of held actions, one bit per engine::Action.
using HeldActions = uint8_t;
constexpr HeldActions held(engine::Action a) { return static_cast<HeldActions>(1u << static_cast<unsigned>(a)); }
template <class... A>
constexpr HeldActions held(engine::Action a, A... more) {
  return static_cast<HeldActions>(held(a) | held(more...));
}
constexpr bool holds(HeldActions set, engine::Action a) { return (set & held(a)) != 0; }

struct ForwardModelOptions {
  int level = 1;            // GameManager::CurrentLevel (1-80); its map unless mapFile is given
  std::string mapFile;      // a map file on disk played as `level` (tilesets beside it)
  std::string playerState;  // the saved "PLAYER_STATE" the level starts from; empty: none
};

struct EnemyState {
  std::string kind;  // the enemy's template ("worm", "turtle", "skeleton", ...)
  engine::Vec2 position;
  engine::Vec2 velocity;
};

// The level as the model sees it after the last frame: the report's members that a search needs,
// every live enemy, the flag and the boss.
struct ModelState {
  int64_t frame = 0;  // frames stepped so far
  double gameTime = 0;
  float timeScale = 0;
  int score = 0;
  int coins = 0;
  int timeLeft = 0;
  int maxScore = 0;
  bool heroExists = false;
  engine::Vec2 hero;
  engine::Vec2 heroVelocity;
  int lifes = 0;
  bool alive = false;
  bool heroProtected = false;
  bool swimming = false;
  bool onGround = false;  // the hero's feet touch ground
  bool inBonusArea = false;
  bool finished = false;
  bool died = false;  // a "death" event came
  std::string deathCause;
  std::optional<engine::Vec2> deathAt;  // where the hero died (the last "death" event's x, y), unlike
                                        // `hero`, which may already be back at the start
  std::optional<std::string> panel;
  std::vector<EnemyState> enemies;
  std::optional<engine::Vec2> flag;  // the finish pole's position
  std::optional<engine::Vec2> boss;  // the level's boss (it stays, beaten, with bossLifes 0)
  int bossLifes = 0;
  float mapWidth = 0;
  float bonusMapPosition = 0;  // x where the bonus area begins (0: none)
  int stars() const;           // the stars the score earns now (0 before the finish)
};

class ForwardModel {
 public:
  // Builds the level; check ok() (a broken map says why in error()).
  explicit ForwardModel(const ForwardModelOptions& options);
  ~ForwardModel();
  ForwardModel(const ForwardModel&) = delete;
  ForwardModel& operator=(const ForwardModel&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // One frame with exactly these actions held: presses and releases against the previous frame's
  // set are queued for this frame's input stage (releases first).
  void step(HeldActions actions);
  // Runs a whole script from the current frame on (frame 0 of the script is the next frame).
  void play(const engine::InputScript& script);
  // One frame with whatever input is already queued or scripted.
  void frame();

  HeldActions heldActions() const { return held_; }
  int64_t frames() const { return frames_; }
  ModelState state() const;
  // The run's report, as `brickland --report` writes it (one line when indent < 0), with the model's
  // members added: "enemies", "onGround", "flag".
  std::string reportJson(int indent = -1) const;

  // A mark drawn on the overview: a cross of `rgba` (0xRRGGBBAA) at a world point.
  struct Mark {
    engine::Vec2 at;
    uint32_t rgba = 0xff2020ffu;
  };
  // Draws the whole map (every column, 16 pixels a tile, no interface) as it stands now into one PNG,
  // with the marks on top. Steps one frame to draw it. False when the picture cannot be written.
  bool saveOverview(const std::string& pngPath, const std::vector<Mark>& marks = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool ok_ = false;
  std::string error_;
  HeldActions held_ = 0;
  int64_t frames_ = 0;
};

// The text form of a run's held actions, frame by frame (element i held in frame i), as an input
// script `brickland --input` plays: releases before presses in each frame, like step().
std::string heldActionsScript(const std::vector<HeldActions>& frames, const std::string& header = "");

// The held actions of a script, frame by frame up to its last event (only action events count).
std::vector<HeldActions> scriptHeldActions(const engine::InputScript& script);

}  // namespace game
