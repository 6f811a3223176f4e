// Every committed art output matches its source, and the baker rejects malformed sources with the
// line that is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/pixel_art.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An absolute or build-supplied root, so the file comparisons do not hard-code where the source
// tree lies.
const fs::path kAssets = fs::path(BRICKLAND_SOURCE_DIR) / "assets";

// Binary mode keeps line endings as they are on disk, so the comparison is exact. A file that
// cannot be opened reads as an empty string and then shows up as a mismatch with the expected
// text.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ArtSources, CommittedPicturesMatchTheirSources) {
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(kAssets / "art")) {
    if (e.path().extension() == ".art") sources.push_back(e.path());
  }
  // Without this, an empty or moved art folder would skip the loop and leave the sources
  // unchecked.
  ASSERT_FALSE(sources.empty());
  std::set<fs::path> baked;
  for (const fs::path& src : sources) {
    SCOPED_TRACE(src.filename().string());
    BakedSheet sheet;
    std::string error;
    ASSERT_TRUE(PixelArt::bake(slurp(src), src.filename().string(), sheet, error)) << error;
    // Both sides of the later lookup are normalised, since the set compares paths by their
    // spelling and "a/./b" would not equal "a/b".
    baked.insert((kAssets / sheet.pngPath).lexically_normal());
    auto committed = Texture::loadFile((kAssets / sheet.pngPath).string());
    ASSERT_TRUE(committed) << "missing " << sheet.pngPath << ": run tools/artbake";
    ASSERT_EQ(committed->width(), sheet.image->width());
    ASSERT_EQ(committed->height(), sheet.image->height());
    // Comparing inside EXPECT_TRUE keeps a failure to the message given here, without printing
    // pixel data. Being an EXPECT, it lets the atlas text below be checked as well.
    EXPECT_TRUE(committed->pixels() == sheet.image->pixels()) << sheet.pngPath << " is out of date: run tools/artbake";
    EXPECT_EQ(slurp(kAssets / sheet.atlasPath), sheet.atlasText) << sheet.atlasPath;
    // An empty path means that the sheet has no tsx output to compare.
    if (!sheet.tsxPath.empty()) {
      EXPECT_EQ(slurp(kAssets / sheet.tsxPath), sheet.tsxText) << sheet.tsxPath;
    }
  }
  // A picture no source makes (drawn by hand, or left behind by a renamed sheet) cannot be kept in
  // step with anything.
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    if (e.path().extension() != ".png") continue;
    EXPECT_TRUE(baked.count(e.path().lexically_normal()))
        << fs::relative(e.path(), kAssets).string() << " is made by no source in assets/art";
  }
}

TEST(ArtSources, ControlsAndTilesTheGameNeedsExist) {
  const struct {
    const char* atlas;
    std::vector<const char*> names;
  } wanted[] = {
      {"Sprites/hero.atlas", {"hero_small_idle", "hero_small_walk0", "hero_big_idle", "hero_big_jump", "hero_fire_idle"}},
      {"Sprites/enemies.atlas", {"beetle_walk0", "beetle_walk1", "beetle_flat"}},
      {"Sprites/items.atlas", {"coin0", "coin3", "flag", "flag_pole", "mushroom", "flower", "star", "diamond"}},
      {"Sprites/ui.atlas", {"button_a", "button_a_pressed", "button_b", "button_b_pressed", "dpad", "dpad_left",
                            "dpad_right", "dpad_down", "pause"}},
      {"Tilesets/tiles.atlas", {"ground_top", "ground", "brick", "bonus0", "bonus_empty", "block_hard"}},
  };
  for (const auto& w : wanted) {
    auto atlas = SpriteAtlas::load(w.atlas);
    // Fatal, because the loop below dereferences the atlas.
    ASSERT_TRUE(atlas) << w.atlas;
    for (const char* n : w.names) EXPECT_TRUE(atlas->has(n)) << w.atlas << ": " << n;
  }
  auto tiles = SpriteAtlas::load("Tilesets/tiles.atlas");
  const Sprite ground = tiles->get("ground");
  EXPECT_EQ(ground.size(), (Vec2{1, 1})) << "one tile is one world unit";
  EXPECT_EQ(ground.pivot(), (Vec2{0, 1})) << "tiles hang from their top-left corner";
  // The animation is looked up by its stem: frames("coin") gathers the numbered coin sprites, and
  // four are expected.
  EXPECT_EQ(SpriteAtlas::load("Sprites/items.atlas")->frames("coin").size(), 4u);
}

// Bakes one small sheet and follows its pixels by hand: a is drawn from a grid, b is derived from
// a, and c uses fill and rect.
TEST(ArtSources, BakesDrawingCommands) {
  const char* src =
      "sheet t\nkind sprites\nwidth 10\npadding 0\n"
      "palette\n. 00000000\nR ff0000\nB 0000ffff\nend\n"
      "sprite a 4 2 pivot 0 1\ngrid 0 0\nR.B\n.RB\nendgrid\nend\n"
      "sprite b 4 2\ncopy a\nflipx\nrecolor B R\nend\n"
      "sprite c 3 3\nfill B\nrect 1 1 1 1 .\nend\n";
  BakedSheet s;
  std::string error;
  ASSERT_TRUE(PixelArt::bake(src, "t.art", s, error)) << error;
  ASSERT_EQ(s.spriteNames, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(s.pngPath, "Sprites/t.png");
  EXPECT_EQ(s.image->width(), 10);
  // a and b take columns 0 to 7; c is 3 wide and would need 11 of the 10 columns, so it starts a
  // new row at y = 2. The height is 2 + 3 = 5.
  EXPECT_EQ(s.image->height(), 5);  // a and b on one row of height 2; c does not fit beside them
  // R is written with six digits and comes out opaque; B spells out its alpha as ff.
  const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, none{};
  EXPECT_EQ(s.image->pixel(0, 0), red);
  EXPECT_EQ(s.image->pixel(1, 0), none);
  EXPECT_EQ(s.image->pixel(2, 0), blue);
  // The grid row "R.B" is one cell shorter than the sprite, and the cell it does not reach stays
  // transparent.
  EXPECT_EQ(s.image->pixel(3, 0), none);
  // b: a mirrored (width 4, so column 3 of a lands on column 0) with blue turned red.
  EXPECT_EQ(s.image->pixel(4 + 1, 0), red);
  // b starts at x = 4. Its column 1 shows a's blue column 2 recoloured, its column 3 shows a's
  // column 0, which was red already, and its column 2 shows the gap in a's column 1.
  EXPECT_EQ(s.image->pixel(4 + 3, 0), red);
  EXPECT_EQ(s.image->pixel(4 + 2, 0), none);
  EXPECT_EQ(s.image->pixel(8, 0), none) << "c sits below";
  // c begins at (0, 2) and is filled blue; its one-cell rect at (1, 1) lands on (1, 3) and
  // overwrites the blue with the transparent colour.
  EXPECT_EQ(s.image->pixel(0, 2), blue);
  EXPECT_EQ(s.image->pixel(1, 3), none);
  // The numbers are x, y, width, height and pivot. a gives its pivot itself, while c gives none
  // and gets the centre, 0.5 0.5.
  EXPECT_NE(s.atlasText.find("sprite a 0 0 4 2 0 1\n"), std::string::npos) << s.atlasText;
  EXPECT_NE(s.atlasText.find("sprite c 0 2 3 3 0.5 0.5\n"), std::string::npos) << s.atlasText;
}

TEST(ArtSources, RejectsMalformedSourcesNamingTheLine) {
  // These four lines come before each body, so line n of a body is reported as n + 4: the row "RX"
  // is the third line of its body and is reported as t.art:7.
  const std::string head = "sheet t\npalette\nR ff0000\nend\n";  // 4 lines
  const struct {
    std::string body;
    std::string error;
  } cases[] = {
      {"sprite a 2 2\ngrid 0 0\nRX\nendgrid\nend\n", "t.art:7: colour not in the palette: X"},
      {"sprite a 2 2\ngrid 0 0\nRRR\nendgrid\nend\n", "t.art:7: grid row wider than the sprite"},
      {"sprite a 2 2\nfill Q\nend\n", "t.art:6: colour not in the palette: Q"},
      {"sprite a 2 2\ncopy b\nend\n", "t.art:6: copy of an unknown sprite b"},
      {"sprite a 2 2\nblur 3\nend\n", "t.art:6: unknown drawing command: blur"},
      {"sprite a 2 2\nfill R\n", "t.art:6: sprite a without end"},
      {"sprite a 0 2\nend\n", "t.art:5: bad sprite size"},
      {"sprite a 2 2\nend\nsprite a 2 2\nend\n", "t.art:7: sprite a defined twice"},
      {"kind tileset\ntile 16 16\ncolumns 2\nsprite a 8 8\nend\n", "tile a is not 16x16"},
  };
  for (const auto& c : cases) {
    BakedSheet s;
    std::string error;
    EXPECT_FALSE(PixelArt::bake(head + c.body, "t.art", s, error)) << c.body;
    // Searching for a part of the message lets the last case leave out the line number.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

}  // namespace
