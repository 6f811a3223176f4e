// Level sources (assets/Maps/src/levelN.txt) and the tool that writes their maps
// (tools/levelgen/levelgen.py), run the way a level maker runs them: the committed maps are what
// their sources make, a small source becomes the objects the builder is meant to make, and broken
// sources fail with the line at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/texture.h"
#include "program_support.h"

namespace {

using programtest::fixture;
using programtest::quote;
using programtest::readFile;
using programtest::Run;
using programtest::scratch;

namespace fs = std::filesystem;

#ifdef BRICKLAND_PYTHON
Run levelgen(const fs::path& dir, const std::string& args) {
  const std::string tool = std::string(BRICKLAND_SOURCE_DIR) + "/tools/levelgen/levelgen.py";
  const std::string cmd = quote(BRICKLAND_PYTHON) + " " + quote(tool) + " " + args + " >" +
                          quote((dir / "gen.out").string()) + " 2>" + quote((dir / "gen.err").string());
  Run r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(dir / "gen.out");
  r.err = readFile(dir / "gen.err");
  return r;
}

std::string tileset() {
  return std::string(BRICKLAND_SOURCE_DIR) + "/assets/Tilesets/tiles.tsx";
}

TEST(LevelSources, CommittedMapsAreWhatTheirSourcesMake) {
  const auto dir = scratch("levelgen-check");
  const auto r = levelgen(dir, "--check");
  EXPECT_EQ(r.status, 0) << r.err;
}

// Writes the fixture's map beside a link to the game's tilesets, as a level folder would hold it.
fs::path writeFixtureMap(const fs::path& dir) {
  fs::create_directories(dir / "Maps");
  fs::create_directory_symlink(fs::path(BRICKLAND_SOURCE_DIR) / "assets" / "Tilesets", dir / "Tilesets");
  const auto map = dir / "Maps" / "level1.tmx";
  const auto r = levelgen(
      dir, quote(fixture("levels/level1.txt")) + " --tileset " + quote(tileset()) + " -o " + quote(map.string()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // no warnings for a well-drawn source
  return map;
}

TEST(LevelSources, SourceBecomesTheObjectsItDraws) {
  const auto dir = scratch("levelgen-objects");
  const auto map = writeFixtureMap(dir);
  const auto r = programtest::run(dir, {"--dump-level", map.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("E "), std::string::npos) << r.err;
  const auto j = nlohmann::json::parse(r.out);

  // 4 coins, 7 enemies, the blocks' bonuses (50 + 100 + 250 + 350, hidden 50 + 100, coin brick 500)
  // and the pole.
  EXPECT_EQ(j["maxScore"], 4 * 50 + 7 * 100 + 1400 + 2500);
  EXPECT_EQ(j["mapWidth"], 91.0);
  EXPECT_EQ(j["mapBoundsMax"], 61.0);
  EXPECT_EQ(j["BonusLevelType"], "Underground");
  EXPECT_EQ(j["bonusFallPosition"], nlohmann::json::array({64.0, 0.0}));
  // The return point is the top of the return pipe (columns 40-41, top at y -3), on its middle line.
  EXPECT_EQ(j["bonusSpawnPosition"], nlohmann::json::array({41.0, -3.0}));

  std::multimap<std::string, std::pair<double, double>> made;
  for (const auto& o : j["objects"]) made.emplace(o["template"], std::make_pair(o["position"][0], o["position"][1]));
  auto at = [&](const std::string& templ, double x, double y) {
    auto [b, e] = made.equal_range(templ);
    for (auto it = b; it != e; ++it) {
      if (it->second == std::make_pair(x, y)) return true;
    }
    return false;
  };
  struct Case {
    const char* templ;
    double x, y;
  };
  const Case cases[] = {
      {"playerPrefab", 1, -4},
      {"mushroomPrefab", 4, -5},  // the worm
      {"turtlePrefab", 6, -5},    // from the source's own legend entry
      {"snailPrefab", 8, -5},
      {"crabPrefab", 10, -5},
      {"hedgehogPrefab", 12, -5},
      {"beePrefab", 14, -5},
      {"birdPrefab", 17, -5},
      {"bonusBlockPrefab", 13, -1},
      {"hiddenBlockPrefab", 16, -1},
      {"destroyBlockPrefab", 18, -1},
      {"standBlockPrefab", 20, -1},
      {"checkpointPrefab", 20, -3},  // two tall, standing on the ground under its mark
      {"trampolinePrefab", 23, -3},  // the same
      {"horizontalPlatofrmPrefab", 21, -3},
      {"horizontalPlatofrmPrefab", 27, -3},  // "1 hplatform:4": one platform per mark
      {"horizontalPlatofrmPrefab", 30, -3},
      {"enemyObstaclePrefab", 31, -4},
      {"trapPrefab", 33, -4},
      {"bonusEnterPrefab", 38, -2},  // above the pipe's right column: its left edge is the middle
      {"bonusExitPrefab", 82, -2},
      {"levelFinishPrefab", 47, 0.8},
      {"coinPrefab", 75, -3},
      // ground: one piece from the start to the gap, and the piece after it, two rows deep
      {"physicsPrefab", 0, -5},
      {"physicsPrefab", 18, -5},
      // the pipe on the ground
      {"physicsPrefab", 37, -3},
  };
  for (const auto& c : cases) EXPECT_TRUE(at(c.templ, c.x, c.y)) << c.templ << " at " << c.x << ", " << c.y;
  EXPECT_EQ(made.count("horizontalPlatofrmPrefab"), 3u);
  EXPECT_EQ(made.count("physicsPrefab"), 9u);  // five pieces of ground, the cave floor, three pipes

  // The castle's door stands 14 columns right of the pole (the hero walks 14.6 from it), on the
  // pole's ground row; the return pipe's mouth is drawn at the top of the pipe.
  const std::string tmx = readFile(map);
  auto gid = [&](const std::string& name) {
    const std::string tsx = readFile(tileset());
    const auto at = tsx.find("value=\"" + name + "\"");
    const auto id = tsx.rfind("<tile id=\"", at);
    return std::stoi(tsx.substr(id + 10)) + 1;
  };
  auto cell = [&](const std::string& layer, int col, int row) {
    const auto start = tmx.find("<data encoding=\"csv\">", tmx.find("name=\"" + layer + "\"")) + 21;
    std::stringstream csv(tmx.substr(start, tmx.find("</data>", start) - start));
    std::string v;
    for (int i = 0; std::getline(csv, v, ','); ++i) {
      if (i == row * 91 + col) return std::stoi(v);
    }
    return -1;
  };
  EXPECT_EQ(cell("scenery", 47 + 14, 11), gid("castle_door"));
  EXPECT_EQ(cell("scenery", 47 + 14, 10), gid("castle_door_top"));
  EXPECT_EQ(cell("ground", 40, 10), gid("pipe_top_left"));
  EXPECT_EQ(cell("ground", 41, 11), gid("pipe_right"));
  EXPECT_EQ(cell("ground", 0, 12), gid("ground_top"));
  EXPECT_EQ(cell("ground", 0, 13), gid("ground"));
  EXPECT_EQ(cell("scenery", 47 + 1, 9), gid("hill_tm"));  // a stamp from its bottom-left mark
}

// tools/levelgen/levelrender.py draws the whole level as one picture, its tiles and its objects.
TEST(LevelSources, RenderDrawsTheWholeLevel) {
  const auto dir = scratch("levelgen-render");
  const auto map = writeFixtureMap(dir);
  const auto png = dir / "level.png";
  const std::string tool = std::string(BRICKLAND_SOURCE_DIR) + "/tools/levelgen/levelrender.py";
  ASSERT_EQ(
      std::system((quote(BRICKLAND_PYTHON) + " " + quote(tool) + " " + quote(map.string()) + " " + quote(png.string()))
                      .c_str()),
      0);
  auto pic = engine::Texture::loadFile(png.string());
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width(), 91 * 16);
  EXPECT_EQ(pic->height(), 14 * 16);
  const auto sky = pic->pixel(8, 8);
  struct Case {
    const char* what;
    int x, y;
    bool gold, red;
  };
  const Case cases[] = {
      {"a coin at column 75, row 10", 75 * 16 + 8, 10 * 16 + 9, true, false},
      {"the worm at column 4, row 11", 4 * 16 + 8, 11 * 16 + 9, false, true},
  };
  for (const auto& c : cases) {
    const auto px = pic->pixel(c.x, c.y);
    EXPECT_FALSE(px == sky) << c.what;
    if (c.gold) {
      EXPECT_TRUE(px.r > 200 && px.g > 150 && px.b < 100) << c.what;
    }
    if (c.red) {
      EXPECT_TRUE(px.r > 180 && px.g < 80 && px.b < 80) << c.what;
    }
  }
  EXPECT_FALSE(pic->pixel(8, 12 * 16 + 8) == sky);           // the ground's tiles
  EXPECT_FALSE(pic->pixel(60 * 16 + 8, 9 * 16 + 8) == sky);  // the castle stamp behind the finish

  // Strips of 40 columns: three strips of 14 rows with 4 rows of black between.
  const auto strips = dir / "strips.png";
  ASSERT_EQ(std::system((quote(BRICKLAND_PYTHON) + " " + quote(tool) + " " + quote(map.string()) + " " +
                         quote(strips.string()) + " --strip 40")
                            .c_str()),
            0);
  auto cut = engine::Texture::loadFile(strips.string());
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 40 * 16);
  EXPECT_EQ(cut->height(), 3 * (14 * 16 + 4));
}

// --all writes every map of a maps folder that has a source in its src folder; --legend lists the
// built-in characters and stamps.
TEST(LevelSources, AllWritesEveryMapWithASourceAndLegendListsTheCharacters) {
  const auto dir = scratch("levelgen-all");
  fs::create_directories(dir / "Maps" / "src");
  fs::copy_file(fixture("levels/level1.txt"), dir / "Maps" / "src" / "level7.txt");
  const auto all = levelgen(dir, "--all --maps " + quote((dir / "Maps").string()) + " --tileset " + quote(tileset()));
  ASSERT_EQ(all.status, 0) << all.err;
  ASSERT_TRUE(fs::exists(dir / "Maps" / "level7.tmx"));
  const auto one = levelgen(dir, quote(fixture("levels/level1.txt")) + " --tileset " + quote(tileset()) + " -o " +
                                     quote((dir / "one.tmx").string()));
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(readFile(dir / "Maps" / "level7.tmx"), readFile(dir / "one.tmx"));
  // --check on that folder agrees, and fails once the map is edited by hand.
  EXPECT_EQ(levelgen(dir, "--check --maps " + quote((dir / "Maps").string()) + " --tileset " + quote(tileset())).status,
            0);
  std::ofstream(dir / "Maps" / "level7.tmx", std::ios::app) << "<!-- edited -->\n";
  const auto stale =
      levelgen(dir, "--check --maps " + quote((dir / "Maps").string()) + " --tileset " + quote(tileset()));
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find("level7.tmx differs from"), std::string::npos) << stale.err;

  const auto legend = levelgen(dir, "--legend");
  ASSERT_EQ(legend.status, 0);
  for (const char* line : {"#  ground", "?  bonus:coin", "F  finish", "stamp hill: 3 x 2"}) {
    EXPECT_NE(legend.out.find(line), std::string::npos) << line;
  }
}

TEST(LevelSources, BrokenSourcesFailAtTheirLine) {
  const auto dir = scratch("levelgen-broken");
  const std::string ground = "##########\n";
  const std::string sky = "..........\n";
  auto grid = [&](const std::string& row11) {
    std::string g = "grid\n";
    for (int i = 0; i < 11; ++i) g += sky;
    return g + row11 + "\n" + ground + ground + "end\n";
  };
  struct Case {
    const char* name;
    std::string source;
    const char* message;
  };
  const Case cases[] = {
      {"unknown_char", grid(".@...;...."), "level.txt:13: column 5 (block column 5), row 11: ';' is not in the legend"},
      {"short_grid", "grid\n" + sky + "end\n", "a grid block has 14 rows, this one 1"},
      {"no_start", grid(".........."), "no hero start"},
      {"odd_pipe", grid(".@...P...."), "a pipe is 2 columns wide"},
      {"area_kind", "bonus lava\n" + grid(".@........"), "level.txt:1: bonus area kind 'lava'"},
      {"area_without_kind", grid(".@...Z...."), "the bonus area needs 'bonus under|cloud|water'"},
      {"bad_bonus", "legend\n1 bonus:Coin\nend\n" + grid(".@..1....."), "level.txt:2: 'bonus:Coin'"},
      {"bad_enemy", "legend\n1 enemy:dragon\nend\n" + grid(".@..1....."), "unknown enemy kind 'dragon'"},
      {"two_starts", grid(".@..@....."), "more than one hero start"},
  };
  for (const auto& c : cases) {
    const auto src = dir / c.name / "level.txt";
    fs::create_directories(src.parent_path());
    std::ofstream(src) << c.source;
    const auto out = dir / c.name / "level.tmx";
    const auto r = levelgen(dir, quote(src.string()) + " --tileset " + quote(tileset()) + " -o " + quote(out.string()));
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.name;
  }
}
#endif

}  // namespace
