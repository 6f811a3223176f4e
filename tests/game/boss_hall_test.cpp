// The castles' boss halls leave the hero no safe spot: the fight stops the level timer, so a spot
// the boss never reaches would stall the level for ever. Each hall is closed by walls and entered
// by a drop from a wall no jump climbs back. The hero is put down at a spot of the hall (the
// corners by both walls and the middle) and stands still: the boss itself must get him within 60 s
// (a shooting boss's shots are switched off, so that they cannot do it for a boss that never comes).
// From the foot of the entry wall he jumps left again and again: he must stay in the hall; and on
// top of that wall, outside, the fight has not begun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/enemies/enemy_boss_base.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/player/player_controller.h"
#include "game/sim/forward_model.h"

using engine::Action;
using game::ForwardModel;
using game::GameManager;
using game::LevelReport;

namespace {

struct Hall {
  int level;
  float entryWall;  // the entry wall's right face (the hall's left end)
  float farWall;    // the far wall's left face
  float floor;      // the hall's floor top (by the walls, where the floor is not flat)
};

// Level 10's hall: entry wall columns 120-121, far wall from column 150; level 20's: 148-149 and 174;
// level 30's: 158-159 and 186; level 40's: 153-154 and 181; level 50's: 163-164 and 191.
constexpr Hall kLevel10{10, 122, 150, -5};
constexpr Hall kLevel20{20, 150, 174, -5};
constexpr Hall kLevel30{30, 160, 186, -5};
constexpr Hall kLevel40{40, 155, 181, -5};
constexpr Hall kLevel50{50, 165, 191, -5};
// Level 60's bowl: its rims by the walls 178-181 and 197-203 are 8 tiles under their tops, its floor
// steps down to y -5 between them (columns 184-194) with the swooping boss's dive.
constexpr Hall kLevel60{60, 182, 197, -3};
// Level 70's hall: entry wall 176-179, far wall from column 206; level 80's: 256-259 and 290.
constexpr Hall kLevel70{70, 180, 206, -5};
constexpr Hall kLevel80{80, 260, 290, -5};

struct Spot {
  Hall hall;
  float x;
  const char* where;
  float floor = 0;  // the floor top at x when it is not the hall's (0: the hall's)
};

float floorAt(const Spot& s) {
  return s.floor != 0 ? s.floor : s.hall.floor;
}

void PrintTo(const Spot& s, std::ostream* os) {
  *os << "level " << s.hall.level << ", " << s.where;
}

class BossHall : public ::testing::TestWithParam<Spot> {
 protected:
  engine::LogCapture quiet;

  // The report's boss has begun its fight (the level timer stopped).
  static bool fightOn(const ForwardModel& model) {
    const auto report = nlohmann::json::parse(model.reportJson());
    return report.contains("boss") && report["boss"].value("fight", false);
  }

  static void putHeroDown(float x, float floor) {
    game::PlayerController* hero = GameManager::Instance().playerController.get();
    ASSERT_NE(hero, nullptr);
    hero->transform().setPosition({x, floor + 0.3f, 0});
    if (hero->rigid) hero->rigid->setVelocity({0, 0});
  }

  // Waits out the get-ready intro, puts the hero down in the hall's far end until the camera has
  // woken the boss, then at x on the hall's floor.
  static void startFightAndPutHeroDown(ForwardModel& model, const Hall& hall, float x, float floor) {
    for (int i = 0; i < 130; ++i) model.step(0);
    putHeroDown(hall.farWall - 0.9f, hall.floor);
    for (int i = 0; i < 120 && !fightOn(model); ++i) model.step(0);
    ASSERT_TRUE(fightOn(model));
    putHeroDown(x, floor);
  }
};

TEST_P(BossHall, TheBossReachesTheHeroWhereverHeStands) {
  const Spot& s = GetParam();
  ForwardModel model({.level = s.hall.level});
  ASSERT_TRUE(model.ok()) << model.error();
  startFightAndPutHeroDown(model, s.hall, s.x, floorAt(s));
  auto* boss = engine::findObjectOfType<game::EnemyBossBase>();
  ASSERT_TRUE(boss && boss->baseScript);
  boss->baseScript->canShot = false;
  const int timeLeft = model.state().timeLeft;
  for (int i = 0; i < 60 * 60 && LevelReport::count("death") == 0; ++i) {
    model.step(0);
    if (i == 0) {
      EXPECT_GT(model.state().hero.x, s.hall.entryWall);
      EXPECT_LT(model.state().hero.x, s.hall.farWall);
    }
  }
  EXPECT_EQ(model.state().timeLeft, timeLeft) << "the fight stops the timer";
  EXPECT_EQ(LevelReport::count("death"), 1) << "the hero stood safe at x " << s.x << " for 60 s of the fight";
  EXPECT_EQ(model.state().deathCause, "enemy");
  ASSERT_TRUE(model.state().boss.has_value());
  EXPECT_LT(std::abs(model.state().boss->x - model.state().hero.x), 2) << "the boss itself got him";
}

// Each hall is tried by both walls and at a spot in its middle (with that spot's floor where it is
// not the hall's).
std::vector<Spot> hallSpots() {
  struct Middle {
    const Hall& hall;
    float x;
    float floor = 0;
  };
  const Middle middles[] = {{kLevel10, 136}, {kLevel20, 162}, {kLevel30, 173},        {kLevel40, 168},
                            {kLevel50, 178}, {kLevel60, 189.5f, -5}, {kLevel70, 193}, {kLevel80, 275}};
  std::vector<Spot> spots;
  for (const Middle& m : middles) {
    spots.push_back({m.hall, m.hall.entryWall + 0.6f, "by the entry wall"});
    spots.push_back({m.hall, m.x, "in the middle", m.floor});
    spots.push_back({m.hall, m.hall.farWall - 0.9f, "by the far wall"});
  }
  return spots;
}

INSTANTIATE_TEST_SUITE_P(Castles, BossHall,
                         ::testing::ValuesIn(hallSpots()),
                         [](const ::testing::TestParamInfo<Spot>& i) {
                           std::string name = "Level" + std::to_string(i.param.hall.level) + "_";
                           for (const char* c = i.param.where; *c; ++c)
                             if (*c != ' ') name += *c;
                           return name;
                         });

class BossHallEntry : public BossHall {};

TEST_P(BossHallEntry, NoJumpClimbsBackOverTheEntryWall) {
  const Hall hall = GetParam().hall;
  ForwardModel model({.level = hall.level});
  ASSERT_TRUE(model.ok()) << model.error();
  startFightAndPutHeroDown(model, hall, hall.entryWall + 0.6f, hall.floor);
  float highest = hall.floor;
  float leftmost = hall.entryWall + 1;
  // Held jumps, running left into the wall, released and pressed again, for 4 s.
  for (int i = 0; i < 60 * 4 && LevelReport::count("death") == 0; ++i) {
    const bool jump = i % 50 < 40;
    model.step(jump ? game::held(Action::Left, Action::Run, Action::Jump) : game::held(Action::Left, Action::Run));
    const game::ModelState st = model.state();
    highest = std::max(highest, st.hero.y);
    leftmost = std::min(leftmost, st.hero.x);
  }
  EXPECT_GT(highest, hall.floor + 5) << "the jumps were held";
  EXPECT_LT(highest, hall.floor + 8) << "the wall's top is 8 tiles up";
  EXPECT_GT(leftmost, hall.entryWall - 0.01f);
}

// The other side of it: while the hero is still outside the hall (on top of the entry wall, as
// far right as he can stand outside), the boss sleeps and the level timer runs.
TEST_P(BossHallEntry, TheFightWaitsUntilTheHeroIsPastTheEntryWall) {
  const Hall hall = GetParam().hall;
  ForwardModel model({.level = hall.level});
  ASSERT_TRUE(model.ok()) << model.error();
  for (int i = 0; i < 130; ++i) model.step(0);
  putHeroDown(hall.entryWall - 0.5f, hall.floor + 8);
  const int timeLeft = model.state().timeLeft;
  for (int i = 0; i < 60 * 3; ++i) {
    model.step(0);
    ASSERT_FALSE(fightOn(model)) << "the fight began at frame " << i << " with the hero at x " << model.state().hero.x;
  }
  EXPECT_NEAR(model.state().hero.y, hall.floor + 8, 0.1) << "he stood on the wall";
  EXPECT_LT(model.state().timeLeft, timeLeft) << "the timer runs";
}

INSTANTIATE_TEST_SUITE_P(Castles, BossHallEntry,
                         ::testing::Values(Spot{kLevel10, 0, "level 10"}, Spot{kLevel20, 0, "level 20"},
                                           Spot{kLevel30, 0, "level 30"}, Spot{kLevel40, 0, "level 40"},
                                           Spot{kLevel50, 0, "level 50"},
                                           Spot{kLevel60, 0, "level 60"}, Spot{kLevel70, 0, "level 70"},
                                           Spot{kLevel80, 0, "level 80"}),
                         [](const ::testing::TestParamInfo<Spot>& i) {
                           return "Level" + std::to_string(i.param.hall.level);
                         });

}  // namespace
