// The Tiled map reader: encodings, tilesets, flip flags, objects and properties, errors, and the
// batched drawing of tile layers.

#include "engine/tmx/tmx_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_context.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tile_layer_renderer.h"
#include "memory_files.h"

using namespace engine;
using namespace engine::tmx;
using testing_maps::mapText;
using testing_maps::MemoryFiles;

namespace {

// Fixture for maps kept as real files. It reads them through Resources from the fixture directory,
// while the other tests in this file build their maps as text in memory.
class FixtureMaps : public ::testing::Test {
 protected:
  void SetUp() override { Resources::setRoot(BRICKLAND_FIXTURE_DIR); }
  // The resource root is global, so it is restored after each test.
  void TearDown() override { Resources::resetRoot(); }
  // Reads and parses one fixture map. A missing file or a parse error is reported with EXPECT,
  // which does not stop the test, and the result is then null, so callers must assert the pointer
  // before using it.
  std::shared_ptr<Map> load(const std::string& name) {
    const std::string path = "maps/" + name;
    auto text = Resources::readText(path);
    EXPECT_TRUE(text) << path;
    std::string error;
    // A missing file is passed on as empty text, which the parser refuses as invalid XML. The
    // "maps" argument is the directory from which the map's tileset and picture references are
    // resolved.
    auto map = parseMap(text ? *text : "", path, "maps", &files, &error);
    EXPECT_TRUE(map) << error;
    return map;
  }
  ResourceSource files;
};

TEST_F(FixtureMaps, EveryEncodingReadsTheSameCellsWithTheirFlipFlags) {
  auto map = load("encodings.tmx");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->tileLayers.size(), 4u);
  // Six columns by four rows, stored row by row. The top three bits of a cell are Tiled's flip
  // flags: 0x80000000 horizontal, 0x40000000 vertical and 0x20000000 diagonal. 0xE0000004 is
  // therefore tile 4 with all three set.
  const std::vector<uint32_t> expected = {1, 2, 3, 4, 0, 1, 0x80000001u, 0x40000002u, 0x20000003u, 0xE0000004u, 0, 0,
                                          4, 3, 2, 1, 0, 0, 1,           1,           1,           1,           1, 1};
  for (const TileLayer& l : map->tileLayers) {
    EXPECT_EQ(l.cells, expected) << l.name;
    EXPECT_EQ(l.width, 6);
    EXPECT_EQ(l.height, 4);
  }
  // Column 3 of row 1 is index 1 * 6 + 3 = 9 in the list, and the cell keeps its flags.
  EXPECT_EQ(map->tileLayers[1].cell(3, 1), 0xE0000004u);
  // The lookup has to ignore the flip bits: taken as a plain number, the value would lie far above
  // any tile id in the map.
  EXPECT_EQ(map->tilesetFor(0xE0000004u), &map->tilesets[0]);
}

TEST_F(FixtureMaps, BoundsAreInTilesOfTheMap) {
  auto map = load("bounds.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->TileWidth, 32);
  const ObjectLayer* layer = map->GetObjectLayer("enemies_obstacles");
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->Objects.size(), 1u);
  // Bounds are measured in tiles, not pixels: with tiles 32 pixels wide, a width of 1 means 32
  // pixels.
  EXPECT_EQ(layer->Objects[0].Bounds, (Rect{2, 3, 1, 0.5f}));
}

TEST_F(FixtureMaps, ExternalTilesetAndItsPictureResolveBesideTheMap) {
  auto map = load("edge_cases.tmx");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->tilesets.size(), 1u);
  const Tileset& t = map->tilesets[0];
  // Both paths come back with the map's directory in front, so they can be opened from the asset
  // root without knowing which file named them.
  EXPECT_EQ(t.source, "maps/tiles.tsx");
  EXPECT_EQ(t.image, "maps/tiles.png");
  EXPECT_EQ(t.tileCount, 4);
  EXPECT_EQ(t.columns, 2);
  // Tile 3 in a sheet of two columns sits at column 3 % 2 = 1 and row 3 / 2 = 1, so its 16-pixel
  // square starts at (16, 16).
  EXPECT_EQ(t.sourceRect(3), (Rect{16, 16, 16, 16}));
  EXPECT_EQ(map->Width, 220);
  EXPECT_EQ(map->tileLayers[0].cell(5, 12), 2u);
}

// Covers one object layer holding a plain object, a tile object, an ellipse, a polygon and a
// point, plus a second layer with nothing in it.
TEST(TmxObjects, DocumentOrderPropertiesAnyCaseAndShapes) {
  const std::string text = mapText(10, 5, R"(
 <objectgroup id="2" name="things">
  <object id="7" x="48" y="16" width="16" height="32">
   <properties>
    <property name="Kind" value="worm"/>
    <property name="SPEED" type="int" value="5"/>
    <property name="note">two
lines</property>
   </properties>
  </object>
  <object id="3" gid="2" x="32" y="64" width="16" height="16"/>
  <object id="9" x="0" y="0" width="32" height="16"><ellipse/></object>
  <object id="4" x="16" y="16"><polygon points="0,0 32,0 32,-16"/></object>
  <object id="5" x="8" y="8"><point/></object>
 </objectgroup>
 <objectgroup id="3" name="empty"/>
)");
  std::string error;
  auto map = parseMap(text, "things.tmx", "", nullptr, &error);
  ASSERT_TRUE(map) << error;
  const ObjectLayer* layer = map->GetObjectLayer("things");
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->Objects.size(), 5u);
  std::vector<int> ids;
  for (const MapObject& o : layer->Objects) ids.push_back(o.id);
  // The ids are out of numeric order on purpose: a reader that sorted them would give 3, 4, 5, 7,
  // 9.
  EXPECT_EQ(ids, (std::vector<int>{7, 3, 9, 4, 5}));

  const MapObject& o = layer->Objects[0];
  // Pixels divided by the 16-pixel tile: x 48 becomes 3, y 16 becomes 1, and the 16 by 32 size
  // becomes 1 by 2.
  EXPECT_EQ(o.Bounds, (Rect{3, 1, 1, 2}));
  // Property names match whatever their case, while the value is returned as written.
  EXPECT_EQ(o.GetPropertyAsString("kind"), "worm");
  EXPECT_EQ(o.GetPropertyAsString("KIND"), "worm");
  EXPECT_EQ(o.GetPropertyAsString("Speed"), "5");
  // This value is the element's text rather than a value attribute, and its line break survives.
  EXPECT_EQ(o.GetPropertyAsString("note"), "two\nlines");
  // A property that does not exist reads as an empty string, so a caller cannot tell it from one
  // set to nothing.
  EXPECT_EQ(o.GetPropertyAsString("missing"), "");

  // A tile object keeps the y written in the file (its bottom edge) and its tile id.
  EXPECT_EQ(layer->Objects[1].Bounds, (Rect{2, 4, 1, 1}));
  EXPECT_EQ(layer->Objects[1].gid, 2u);
  EXPECT_EQ(layer->Objects[2].shape, MapObject::Shape::Ellipse);
  EXPECT_EQ(layer->Objects[3].shape, MapObject::Shape::Polygon);
  EXPECT_EQ(layer->Objects[3].points.size(), 3u);
  // Polygon points stay relative to the object and are scaled to tiles: (32, -16) becomes (2, -1),
  // with the sign of y kept.
  EXPECT_EQ(layer->Objects[3].points[2], (Vec2{2, -1}));
  EXPECT_EQ(layer->Objects[4].shape, MapObject::Shape::Point);

  // Layer names are exact; a layer without objects is an empty list.
  EXPECT_EQ(map->GetObjectLayer("Things"), nullptr);
  // An empty layer is still found, whereas an absent one gives null, so callers must check the
  // pointer before reading Objects.
  ASSERT_TRUE(map->GetObjectLayer("empty"));
  EXPECT_TRUE(map->GetObjectLayer("empty")->Objects.empty());
  EXPECT_EQ(map->GetObjectLayer("coins"), nullptr);
}

TEST(TmxObjects, GroupsAreFlattenedWithTheirOffsets) {
  const std::string text = mapText(4, 2, R"(
 <group id="5" name="scenery" offsetx="16" visible="0">
  <layer id="1" name="back" width="4" height="2"><data encoding="csv">1,0,0,0,0,0,0,2</data></layer>
  <objectgroup id="2" name="inner"><object id="1" x="16" y="0" width="16" height="16"/></objectgroup>
 </group>
)");
  std::string error;
  auto map = parseMap(text, "groups.tmx", "", nullptr, &error);
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->tileLayers.size(), 1u);
  // The group's 16-pixel offset is one tile, and it is handed down to the layer inside along with
  // the group's hidden state.
  EXPECT_EQ(map->tileLayers[0].offset, (Vec2{1, 0}));
  EXPECT_FALSE(map->tileLayers[0].visible);
  // An object layer nested in a group is found by its own name, without naming the group.
  ASSERT_TRUE(map->GetObjectLayer("inner"));
}

TEST(TmxErrors, BrokenMapsGiveOneLineNamingWhatIsWrong) {
  MemoryFiles files;
  // Maps made by mapText refer to this picture. Without it they would fail on the tileset before
  // reaching the fault each case is about.
  files.add("tiles.png", "png");
  // One faulty map: a label for failure messages, the map text, and a piece that the error line
  // must contain.
  struct Case {
    const char* name;
    std::string text;
    const char* fragment;
  };
  // Start of a 2 by 2 layer, which needs exactly 4 tiles. The short, long and malformed data cases
  // are all measured against that.
  const std::string layerHead = R"( <layer id="1" name="ground" width="2" height="2">)";
  // The size cases carry no tile data, so the refusal rests on the declared sizes. 65536 by 65536
  // is 2^32 tiles, which wraps to 0 in 32 bits, so the product needs a wider type. Each 2048 by
  // 2048 layer has 4194304 tiles and is accepted alone, but the third brings the sum to 12582912
  // and is refused.
  const Case cases[] = {
      {"not xml", "<map width=", "not valid XML"},
      {"empty", "", "not valid XML"},
      {"not a map", "<tileset/>", "root element is <tileset>"},
      {"isometric", R"(<map orientation="isometric" width="2" height="2" tilewidth="16" tileheight="16"/>)",
       "orientation \"isometric\""},
      {"infinite",
       R"(<map orientation="orthogonal" infinite="1" width="2" height="2" tilewidth="16" tileheight="16"/>)",
       "infinite maps"},
      {"zero tile width", R"(<map width="2" height="2" tilewidth="0" tileheight="16"/>)",
       "attribute tilewidth is out of range"},
      {"bad width", R"(<map width="two" height="2" tilewidth="16" tileheight="16"/>)",
       "attribute width is not an integer: \"two\""},
      {"short csv", mapText(2, 2, layerHead + R"(<data encoding="csv">1,2,3</data></layer>)"),
       "layer \"ground\": holds 3 tiles, the layer needs 4"},
      {"long csv", mapText(2, 2, layerHead + R"(<data encoding="csv">1,2,3,4,1</data></layer>)"),
       "layer \"ground\": more tiles than the layer holds"},
      {"csv word", mapText(2, 2, layerHead + R"(<data encoding="csv">1,x,3,4</data></layer>)"),
       "tile id is not a number: \"x\""},
      {"zstd", mapText(2, 2, layerHead + R"(<data encoding="base64" compression="zstd">AAAA</data></layer>)"),
       "compression \"zstd\" is not supported"},
      {"bad base64", mapText(2, 2, layerHead + R"(<data encoding="base64">!!!!</data></layer>)"),
       "base64 data is malformed"},
      {"short base64", mapText(2, 2, layerHead + R"(<data encoding="base64">AQAAAA==</data></layer>)"),
       "does not hold the layer's 4 tiles"},
      {"not zlib",
       mapText(2, 2, layerHead + R"(<data encoding="base64" compression="zlib">AQAAAAEAAAA=</data></layer>)"),
       "zlib data does not unpack"},
      {"unknown tile", mapText(2, 2, layerHead + R"(<data encoding="csv">1,2,3,9</data></layer>)"),
       "tile id 9 at column 1, row 1 belongs to no tileset"},
      {"bad object x", mapText(2, 2, R"(<objectgroup id="2" name="coins"><object id="17" x="1O"/></objectgroup>)"),
       "object 17 in layer \"coins\": attribute x is not a number: \"1O\""},
      {"bad object id", mapText(2, 2, R"(<objectgroup id="2" name="coins"><object id="a"/></objectgroup>)"),
       "object \"a\" in layer \"coins\": the id is not an integer"},
      // Outside text is quoted short and escaped, never whole.
      {"huge attribute",
       mapText(2, 2,
               "<objectgroup id=\"2\" name=\"coins\"><object id=\"3\" x=\"" + std::string(1 << 20, '7') +
                   "x\"/></objectgroup>"),
       "attribute x is not a number: \"777777777777777777777777777777777777777777777777\"... (1048577 bytes)"},
      {"control bytes in a name",
       mapText(2, 2,
               layerHead.substr(0, layerHead.find("ground")) + "gr&#9;o&#10;" +
                   R"(" width="2" height="2"><data encoding="csv">1</data></layer>)"),
       "layer \"gr\\to\\n\": holds 1 tiles"},
      {"missing picture",
       R"(<map width="2" height="2" tilewidth="16" tileheight="16"><tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1"><image source="nope.png" width="16" height="16"/></tileset></map>)",
       "tileset \"t\": picture \"nope.png\" not found"},
      {"missing tsx",
       R"(<map width="2" height="2" tilewidth="16" tileheight="16"><tileset firstgid="1" source="gone.tsx"/></map>)",
       "tileset \"gone.tsx\": file gone.tsx not found"},
      {"absolute picture",
       R"(<map width="2" height="2" tilewidth="16" tileheight="16"><tileset firstgid="1" name="t" tilewidth="16" tileheight="16"><image source="/etc/x.png" width="16" height="16"/></tileset></map>)",
       "the path is refused"},
      {"image collection",
       R"(<map width="2" height="2" tilewidth="16" tileheight="16"><tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="0"><tile id="0"><image source="a.png" width="16" height="16"/></tile></tileset></map>)",
       "image collections are not supported"},
      {"huge layer", mapText(2, 2, R"( <layer id="1" name="big" width="65536" height="65536"/>)"), "too many tiles"},
      {"many big layers",
       mapText(2, 2,
               R"(<layer id="1" name="a" width="2048" height="2048"/><layer id="2" name="b" width="2048" height="2048"/>
                        <layer id="3" name="c" width="2048" height="2048"/>)"),
       "layer \"c\": too many tiles in the map's layers together"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto map = parseMap(c.text, "maps/broken.tmx", "", &files, &error);
    EXPECT_FALSE(map) << c.name;
    // rfind with position 0 matches only at the start, so this checks that the line opens with the
    // tag and the map's path.
    EXPECT_EQ(error.rfind("[tmx] maps/broken.tmx: ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    // The error must stay on one line even when a name from the map contains a line break, as in
    // the control bytes case.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(TmxErrors, ResourceReferencesMayNotClimbOutOfTheAssets) {
  ResourceSource files;
  // One step up from Maps lands in the asset root and is allowed. Two steps would leave it and an
  // absolute path ignores it, so both give no result.
  EXPECT_EQ(files.resolve("Maps", "../Tilesets/tiles.png"), "Tilesets/tiles.png");
  EXPECT_EQ(files.resolve("Maps", "../../etc/passwd"), std::nullopt);
  EXPECT_EQ(files.resolve("Maps", "/etc/passwd"), std::nullopt);
  // With an empty base directory the reference comes back unchanged, with no slash put in front.
  EXPECT_EQ(files.resolve("", "tiles.png"), "tiles.png");
}

// Records what a layer draws.
class RecordingContext : public DrawContext {
 public:
  // One recorded draw call. cornered tells which drawQuad overload was used: when false, dst and
  // the flips are meaningful; when true, only src and quad are.
  struct Drawn {
    Rect src, dst;
    bool flipX, flipY, cornered;
    Quad quad;
  };
  std::vector<Drawn> drawn;
  // Wide enough to contain the whole test map, so no column is skipped unless a test narrows it.
  Rect view{-100, -100, 1000, 1000};
  void drawQuad(const Texture&, const Rect& src, const Rect& dst, Color, bool fx, bool fy) override {
    drawn.push_back({src, dst, fx, fy, false, {}});
  }
  void drawQuad(const Texture&, const Rect& src, const Quad& q, Color) override {
    drawn.push_back({src, {}, false, false, true, q});
  }
  void fillQuad(const Quad&, Color) override {}
  Rect viewRect() const override { return view; }
  // At 16 pixels per unit, a 16-pixel tile covers exactly one world unit.
  float pixelsPerUnit() const override { return 16; }
};

// Follows one small map from text to draw calls: createMap builds a child object per tile layer,
// and each child's renderer is then drawn into a recording context.
TEST(TmxDrawing, EachTileLayerIsOneBatchedDrawableUnderTheParent) {
  Engine engine;
  SceneManager::registerScene("Draw", [](Scene&) {});
  SceneManager::loadSceneNow("Draw");
  MemoryFiles files;
  files.add("tiles.png", "png");
  // The large numbers are tile ids with a flip flag added: 2147483652 is 0x80000004, tile 4
  // flipped horizontally, and 536870915 is 0x20000003, tile 3 flipped diagonally.
  const std::string text = mapText(3, 2, R"(
 <layer id="1" name="ground" width="3" height="2"><data encoding="csv">1,0,2,2147483652,0,0</data></layer>
 <layer id="2" name="front" width="3" height="2" opacity="0.5"><data encoding="csv">0,0,0,536870915,0,1</data></layer>
)");
  GameObject& parent = SceneManager::activeScene().createObject("Map");
  // The parent's y is the top edge of the map and rows run downwards from it: row 0 covers y 6 to
  // 7 and row 1 covers y 5 to 6.
  parent.transform().setPosition({0, 7, 0});
  int calls = 0;
  std::shared_ptr<Map> got;
  ReaderSettings settings;
  settings.ellipsePrecision = 24;
  ASSERT_TRUE(createMap(
      text, "draw.tmx", "", &parent, nullptr, 3, false,
      [&](const std::shared_ptr<Map>& m) {
        ++calls;
        got = m;
      },
      settings, &files));
  // The callback has already run when createMap returns, exactly once, so its map can be used at
  // once.
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->settings.ellipsePrecision, 24);
  ASSERT_EQ(parent.transform().childCount(), 2u);
  auto* ground = parent.transform().child(0)->gameObject().getComponent<TileLayerRenderer>();
  auto* front = parent.transform().child(1)->gameObject().getComponent<TileLayerRenderer>();
  ASSERT_TRUE(ground && front);
  EXPECT_EQ(parent.transform().child(0)->gameObject().name(), "ground");
  // Only filled cells count: three of the six hold a tile.
  EXPECT_EQ(ground->tileCount(), 3u);
  EXPECT_EQ(ground->sortingOrder(), 3);
  // The layer's opacity becomes the alpha of the renderer's colour.
  EXPECT_FLOAT_EQ(front->color.a, 0.5f);
  // The box covers the whole 3 by 2 layer, empty cells included, with its lower edge at 7 - 2 = 5.
  EXPECT_EQ(ground->bounds(), (Rect{0, 5, 3, 2}));

  RecordingContext ctx;
  ground->draw(ctx);
  ASSERT_EQ(ctx.drawn.size(), 3u);
  // Column by column: (0,0) tile 1, (0,1) tile 4 flipped horizontally, (2,0) tile 2.
  EXPECT_EQ(ctx.drawn[0].dst, (Rect{0, 6, 1, 1}));
  EXPECT_EQ(ctx.drawn[0].src, (Rect{0, 0, 16, 16}));
  EXPECT_EQ(ctx.drawn[1].dst, (Rect{0, 5, 1, 1}));
  // Tile ids start at 1 here, so tile 4 is the fourth picture, at column 1 and row 1 of the
  // two-column sheet. The flip is passed separately and leaves the source rectangle alone.
  EXPECT_EQ(ctx.drawn[1].src, (Rect{16, 16, 16, 16}));
  EXPECT_TRUE(ctx.drawn[1].flipX);
  EXPECT_FALSE(ctx.drawn[1].flipY);
  EXPECT_EQ(ctx.drawn[2].dst, (Rect{2, 6, 1, 1}));

  // A diagonal flip mirrors the picture about its top-left to bottom-right diagonal.
  RecordingContext fctx;
  front->draw(fctx);
  ASSERT_EQ(fctx.drawn.size(), 2u);
  // A diagonal flip cannot be expressed by the two mirror flags, so such a tile is drawn through
  // the overload that takes four corners.
  ASSERT_TRUE(fctx.drawn[0].cornered);
  const Quad& q = fctx.drawn[0].quad;     // cell (0, 1): world box [0,1] x [5,6]
  EXPECT_EQ(q.corners[0], (Vec2{1, 6}));  // the picture's bottom-left lands top-right
  // The corners run bottom-left, bottom-right, top-right, top-left. The bottom-right and top-left
  // corners lie on the mirror line and stay at (1, 5) and (0, 6), while the top-right one moves to
  // the bottom-left, (0, 5).
  EXPECT_EQ(q.corners[1], (Vec2{1, 5}));
  EXPECT_EQ(q.corners[2], (Vec2{0, 5}));
  EXPECT_EQ(q.corners[3], (Vec2{0, 6}));

  // Columns outside the view are skipped.
  RecordingContext narrow;
  // The view spans x 2.2 to 2.4, which touches only column 2. Of the three ground tiles that
  // leaves the one at column 2, row 0.
  narrow.view = Rect{2.2f, 0, 0.2f, 10};
  ground->draw(narrow);
  ASSERT_EQ(narrow.drawn.size(), 1u);
  EXPECT_EQ(narrow.drawn[0].dst, (Rect{2, 6, 1, 1}));
}

TEST(TmxDrawing, ABrokenMapCreatesNothingAndNeverCallsBack) {
  Engine engine;
  SceneManager::registerScene("Draw", [](Scene&) {});
  SceneManager::loadSceneNow("Draw");
  // The picture is left out so that the map fails on its tileset, even though its text is well
  // formed.
  MemoryFiles files;  // no tiles.png
  GameObject& parent = SceneManager::activeScene().createObject("Map");
  LogCapture log;
  bool called = false;
  EXPECT_FALSE(createMap(
      mapText(2, 2, ""), "maps/x.tmx", "", &parent, nullptr, 0, false,
      [&](const std::shared_ptr<Map>&) { called = true; }, ReaderSettings{}, &files));
  EXPECT_FALSE(called);
  // A failed map must leave the parent untouched, with no half-built layers for the caller to
  // remove.
  EXPECT_EQ(parent.transform().childCount(), 0u);
  // The failure is reported in a single error line, not once for each step that gives up.
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.contains("[tmx] maps/x.tmx: tileset \"tiles\": picture \"tiles.png\" not found"));
}

}  // namespace
