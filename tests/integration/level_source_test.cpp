// Level sources (assets/Maps/src/levelN.txt) and the tool that writes their maps
// (tools/levelgen/levelgen.py), run the way a level maker runs them: the committed maps are what
// their sources make, a small source becomes the objects the builder is meant to make, and broken
// sources fail with the line at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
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

// Writes `source`'s map into the level folder `dir` (Maps/, beside a link to the game's tilesets).
Run writeMap(const fs::path& dir, const fs::path& source, const fs::path& map) {
  fs::create_directories(map.parent_path());
  if (!fs::exists(dir / "Tilesets"))
    fs::create_directory_symlink(fs::path(BRICKLAND_SOURCE_DIR) / "assets" / "Tilesets", dir / "Tilesets");
  return levelgen(dir, quote(source.string()) + " --tileset " + quote(tileset()) + " -o " + quote(map.string()));
}

// Writes the fixture's map, as a level folder would hold it.
fs::path writeFixtureMap(const fs::path& dir) {
  const auto map = dir / "Maps" / "level1.tmx";
  const auto r = writeMap(dir, fixture("levels/level1.txt"), map);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // no warnings for a well-drawn source
  return map;
}

// A written map read back: the tiles of its layers by name and what the game builds from it.
struct WrittenMap {
  fs::path dir, map;
  std::string tmx;
  int width = 0;

  explicit WrittenMap(const fs::path& folder, const fs::path& file) : dir(folder), map(file), tmx(readFile(file)) {
    const auto at = tmx.find("width=\"", tmx.find("<map "));
    if (at != std::string::npos) width = std::stoi(tmx.substr(at + 7));
  }
  // The tile's number in the map (its id in the tileset plus one); -1 when the tileset has none.
  static int gid(const std::string& name) {
    static const std::string tsx = readFile(tileset());
    const auto at = tsx.find("value=\"" + name + "\"");
    if (at == std::string::npos) return -1;
    const auto id = tsx.rfind("<tile id=\"", at);
    return std::stoi(tsx.substr(id + 10)) + 1;
  }
  int cell(const std::string& layer, int col, int row) const {
    const auto start = tmx.find("<data encoding=\"csv\">", tmx.find("name=\"" + layer + "\"")) + 21;
    std::stringstream csv(tmx.substr(start, tmx.find("</data>", start) - start));
    std::string v;
    for (int i = 0; std::getline(csv, v, ','); ++i) {
      if (i == row * width + col) return std::stoi(v);
    }
    return -1;
  }
  // The level as the game builds it (`--dump-level`).
  nlohmann::json built() const {
    const auto dump = programtest::run(dir, {"--dump-level", map.string()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.status == 0 ? nlohmann::json::parse(dump.out) : nlohmann::json::object();
  }
};

// A cell that must hold a tile ("-": none).
struct TileCase {
  const char* layer;
  int col, row;
  const char* tile;
};

void expectTiles(const WrittenMap& m, std::span<const TileCase> cases) {
  for (const auto& c : cases) {
    const int want = std::string(c.tile) == "-" ? 0 : WrittenMap::gid(c.tile);
    EXPECT_NE(want, -1) << c.tile;
    EXPECT_EQ(m.cell(c.layer, c.col, c.row), want) << c.layer << " " << c.col << ", " << c.row << ": " << c.tile;
  }
}
void expectTiles(const WrittenMap& m, std::initializer_list<TileCase> cases) {
  expectTiles(m, std::span(cases.begin(), cases.size()));
}

int countTemplate(const nlohmann::json& level, const std::string& templ) {
  int n = 0;
  for (const auto& o : level["objects"]) n += o["template"] == templ;
  return n;
}

// Writes a small source's map in a new level folder; the source must make it without a warning.
WrittenMap writeSource(const char* name, const std::string& src) {
  const auto dir = scratch(name);
  const auto in = dir / "level.txt";
  std::ofstream(in) << src;
  const auto out = dir / "Maps" / "level.tmx";
  const auto r = writeMap(dir, in, out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return WrittenMap(dir, out);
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
  const WrittenMap written(dir, map);
  ASSERT_EQ(written.width, 91);
  expectTiles(written, {{"scenery", 47 + 14, 11, "castle_door"},
                        {"scenery", 47 + 14, 10, "castle_door_top"},
                        {"ground", 40, 10, "pipe_top_left"},
                        {"ground", 41, 11, "pipe_right"},
                        {"ground", 0, 12, "ground_top"},
                        {"ground", 0, 13, "ground"},
                        {"scenery", 47 + 1, 9, "hill_tm"}});  // a stamp from its bottom-left mark
}

// The desert's solids and scenery: sand draws its top over its body, sandstone blocks stand on it
// as a piece of their own (no walker turns inside the ground), bricks take the source's picture
// set, and the desert stamps reach up from their marks.
TEST(LevelSources, DesertSourceDrawsSandSandstoneAndItsBricks) {
  const std::string sky = "..............\n";
  std::string src = "property bricks 1\ngrid\n";
  for (int i = 0; i < 8; ++i) src += sky;
  src +=
      "......b.......\n" + sky + "...BB.........\n" + ".@.BB..p..l.m.\n" + "SSSSSSSSSSSSSS\n" + "SSSSSSSSSSSSSS\nend\n";
  const WrittenMap written = writeSource("levelgen-desert", src);
  if (HasFailure()) return;
  const TileCase tiles[] = {
      {"ground", 0, 12, "sand_top"},    {"ground", 5, 13, "sand"},         {"ground", 3, 10, "sandstone"},
      {"ground", 4, 11, "sandstone"},   {"ground", 3, 12, "sand_top"},     {"scenery", 7, 10, "pyramid_tl"},
      {"scenery", 8, 11, "pyramid_bm"}, {"scenery", 10, 10, "cactus_top"}, {"scenery", 10, 11, "cactus_bottom"},
      {"scenery", 12, 9, "palm_tl"},    {"scenery", 12, 11, "-"},
  };
  expectTiles(written, tiles);
  // The palm's trunk is its middle column, two rows under the fronds; the mark's own column is empty.
  expectTiles(written, {{"scenery", 13, 11, "palm_trunk"}});

  EXPECT_EQ(countTemplate(written.built(), "physicsPrefab"), 2);  // the sand in one piece, the sandstone block on it
  const auto brick = written.tmx.find("name=\"destroyable_blocks\"");
  ASSERT_NE(brick, std::string::npos);
  EXPECT_NE(written.tmx.find("<property name=\"1\" value=\"1\"/>", brick), std::string::npos);
}

// The night forest's solids and scenery: moss draws its top over dark earth, dark stone blocks
// stand on it as a piece of their own, bricks take picture set 3, and the forest's stamps reach up
// from their marks (the dead tree three wide and three tall, the lantern two tall).
TEST(LevelSources, NightForestSourceDrawsMossDarkStoneAndItsBricks) {
  const std::string sky = "..............\n";
  std::string src =
      "property bricks 3\nlegend\nG moss\nN darkstone\n1 stamp:deadtree\n3 stamp:lantern\n"
      "4 stamp:grave\n8 stamp:glowshroom\nend\ngrid\n";
  for (int i = 0; i < 8; ++i) src += sky;
  src +=
      "......b.......\n" + sky + "...NN.........\n" + ".@.NN.1..3.48.\n" + "GGGGGGGGGGGGGG\n" + "GGGGGGGGGGGGGG\nend\n";
  const WrittenMap written = writeSource("levelgen-forest", src);
  if (HasFailure()) return;
  const TileCase tiles[] = {
      {"ground", 0, 12, "moss_top"},
      {"ground", 5, 13, "dark_earth"},
      {"ground", 3, 10, "dark_stone"},
      {"ground", 4, 11, "dark_stone"},
      {"ground", 3, 12, "moss_top"},
      {"scenery", 6, 9, "deadtree_tl"},
      {"scenery", 7, 10, "deadtree_trunk_top"},
      {"scenery", 7, 11, "deadtree_trunk"},
      {"scenery", 6, 11, "-"},
      {"scenery", 9, 10, "lantern_top"},
      {"scenery", 9, 11, "lantern_post"},
      {"scenery", 11, 11, "grave"},
      {"scenery", 12, 11, "mushroom_glow"},
  };
  expectTiles(written, tiles);

  EXPECT_EQ(countTemplate(written.built(), "physicsPrefab"), 2);  // the moss in one piece, the dark stone block on it
  const auto brick = written.tmx.find("name=\"destroyable_blocks\"");
  ASSERT_NE(brick, std::string::npos);
  EXPECT_NE(written.tmx.find("<property name=\"1\" value=\"3\"/>", brick), std::string::npos);
}

// The snowy world's solids and scenery: snow draws its top over its body, ice blocks stand on it as
// pieces of their own, the pine reaches three rows up from its mark, bricks take picture set 2,
// and the header's water fills the bonus area from its surface down around the solids there.
TEST(LevelSources, SnowSourceDrawsSnowIceScenerySet2BricksAndTheAreasWater) {
  const std::string sky = "....................\n";
  std::string src = "property bricks 2\nbonus water\nwater 9\ngrid\n";
  for (int i = 0; i < 6; ++i) src += sky;
  src += "......b...........o.\n" + sky + "..J.........Z......\n" + sky + "...II.........II....\n" +
         ".@.II..G..Y...II..o.\n" + "NNNNNNNNNNNNNNNNNNNN\n" + "NNNNNNNNNNNNNNNNNNNN\nend\n";
  const WrittenMap written = writeSource("levelgen-snow", src);
  if (HasFailure()) return;
  const TileCase tiles[] = {
      {"ground", 0, 12, "snow_top"},    {"ground", 5, 13, "snow"},         {"ground", 3, 10, "ice_block"},
      {"ground", 4, 11, "ice_block"},   {"ground", 3, 12, "snow_top"},     {"ground", 14, 10, "ice_block"},
      {"ground", 15, 11, "ice_block"},  {"scenery", 7, 9, "pine_top"},     {"scenery", 7, 10, "pine_mid"},
      {"scenery", 7, 11, "pine_trunk"}, {"scenery", 10, 11, "drift_left"}, {"scenery", 12, 11, "drift_right"},
      {"scenery", 2, 8, "icicle"},      {"scenery", 12, 9, "water_top"},   {"scenery", 19, 9, "water_top"},
      {"scenery", 13, 10, "water"},     {"scenery", 18, 11, "water"},      {"scenery", 14, 10, "-"},
      {"scenery", 11, 9, "-"},          {"scenery", 12, 12, "-"},          {"scenery", 12, 8, "-"},
  };
  expectTiles(written, tiles);

  EXPECT_EQ(countTemplate(written.built(), "physicsPrefab"), 3);  // the snow in one piece, the two ice blocks on it
  const auto brick = written.tmx.find("name=\"destroyable_blocks\"");
  ASSERT_NE(brick, std::string::npos);
  EXPECT_NE(written.tmx.find("<property name=\"1\" value=\"2\"/>", brick), std::string::npos);

  // Water needs a bonus area to fill.
  std::string dry = src;
  dry.replace(dry.find("Z"), 1, ".");
  dry.replace(dry.find("bonus water\n"), 12, "");
  std::ofstream(written.dir / "level.txt") << dry;
  const auto bad = writeMap(written.dir, written.dir / "level.txt", written.map);
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("'water' needs a bonus area"), std::string::npos) << bad.err;
}

// Falling and zig-zag platforms: the falling one stands at its mark; the zig-zag one is placed at
// the middle of its 4-tile track, so that it starts at its mark (the track's left end).
TEST(LevelSources, FallingAndZigZagPlatformsStandWhereTheyAreMarked) {
  const std::string sky = "..............\n";
  std::string src = "grid\n";
  for (int i = 0; i < 9; ++i) src += sky;
  src += ".........=....\n" + sky + ".@../..=......\n" + "SSSS....SSSSSS\n" + "SSSS....SSSSSS\nend\n";
  const WrittenMap written = writeSource("levelgen-platforms", src);
  if (HasFailure()) return;
  const auto j = written.built();
  std::multimap<std::string, std::pair<double, double>> made;
  for (const auto& o : j["objects"]) made.emplace(o["template"], std::make_pair(o["position"][0], o["position"][1]));
  struct Case {
    const char* templ;
    double x, y;
  };
  const Case cases[] = {
      {"gravityPlatofrmPrefab", 9, -2},
      {"gravityPlatofrmPrefab", 7, -4},
      {"zigZagPlatofrmPrefab", 4 + 2, -4},
  };
  for (const auto& c : cases) {
    bool found = false;
    auto [b, e] = made.equal_range(c.templ);
    for (auto it = b; it != e; ++it) found = found || it->second == std::make_pair(c.x, c.y);
    EXPECT_TRUE(found) << c.templ << " at " << c.x << ", " << c.y;
  }
  EXPECT_EQ(made.count("gravityPlatofrmPrefab"), 2u);
  EXPECT_EQ(made.count("zigZagPlatofrmPrefab"), 1u);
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
    const auto r = writeMap(dir, src, out);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.name;
  }
}
#endif

}  // namespace
