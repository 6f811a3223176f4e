// The castles' boss halls leave the hero no safe spot: the fight stops the level timer, so a spot
// the boss never reaches would stall the level for ever. Each hall is closed by walls and entered
// by a drop from a wall no jump climbs back. The hero is put down at a spot of the hall (the
// corners by both walls and the middle) and stands still: the boss must get him within 60 s. From
// the foot of the entry wall he jumps left again and again: he must stay in the hall.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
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
  float floor;      // the hall's floor top
};

// Level 10's hall: entry wall columns 120-121, far wall from column 150; level 20's: 148-149 and 174.
constexpr Hall kLevel10{10, 122, 150, -5};
constexpr Hall kLevel20{20, 150, 174, -5};

struct Spot {
  Hall hall;
  float x;
  const char* where;
};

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
  static void startFightAndPutHeroDown(ForwardModel& model, const Hall& hall, float x) {
    for (int i = 0; i < 130; ++i) model.step(0);
    putHeroDown(hall.farWall - 0.9f, hall.floor);
    for (int i = 0; i < 120 && !fightOn(model); ++i) model.step(0);
    ASSERT_TRUE(fightOn(model));
    putHeroDown(x, hall.floor);
  }
};

TEST_P(BossHall, TheBossReachesTheHeroWhereverHeStands) {
  const Spot& s = GetParam();
  ForwardModel model({.level = s.hall.level});
  ASSERT_TRUE(model.ok()) << model.error();
  startFightAndPutHeroDown(model, s.hall, s.x);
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
}

INSTANTIATE_TEST_SUITE_P(Castles, BossHall,
                         ::testing::Values(Spot{kLevel10, kLevel10.entryWall + 0.6f, "by the entry wall"},
                                           Spot{kLevel10, 136, "in the middle"},
                                           Spot{kLevel10, kLevel10.farWall - 0.9f, "by the far wall"},
                                           Spot{kLevel20, kLevel20.entryWall + 0.6f, "by the entry wall"},
                                           Spot{kLevel20, 162, "in the middle"},
                                           Spot{kLevel20, kLevel20.farWall - 0.9f, "by the far wall"}),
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
  startFightAndPutHeroDown(model, hall, hall.entryWall + 0.6f);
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

INSTANTIATE_TEST_SUITE_P(Castles, BossHallEntry,
                         ::testing::Values(Spot{kLevel10, 0, "level 10"}, Spot{kLevel20, 0, "level 20"}),
                         [](const ::testing::TestParamInfo<Spot>& i) {
                           return "Level" + std::to_string(i.param.hall.level);
                         });

}  // namespace
