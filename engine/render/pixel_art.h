#pragma once
// Readable art sources (assets/art/*.art) and their baking into sprite atlases and tilesets. The art
// baker (tools/artbake) writes the results under assets/; a test bakes every source again in memory
// and compares with what is committed.
//
// A source is a sheet header, a palette, then sprites made of drawing commands:
//
//   sheet hero                      name of the outputs
//   kind sprites                    "sprites": Sprites/hero.png + .atlas (packed in rows)
//                                   "tileset": Tilesets/NAME.png + .atlas + .tsx (a grid of tiles)
//   width 256                       sprites: atlas width in pixels
//   padding 1                       sprites: empty pixels between sprites
//   tile 16 16                      tileset: tile size
//   columns 8                       tileset: tiles per row
//   pivot 0.5 0                     default pivot of the sheet's sprites (fractions, y up)
//
//   palette
//   . 00000000                      one character -> RRGGBBAA (or RRGGBB, opaque)
//   K 1b1b2f
//   end
//
//   sprite hero_idle 16 16          name, width, height; optional "pivot X Y"
//   grid 0 0                        pixel rows from (x, y), top-left origin, until "endgrid"
//   ....KK....
//   endgrid
//   copy OTHER [DX DY]              an earlier sprite of this sheet drawn in
//   fill C | rect X Y W H C | frame X Y W H C | line X0 Y0 X1 Y1 C
//   disc CX CY R C | ring CX CY R T C | oval CX CY RX RY C | poly C X0 Y0 X1 Y1 X2 Y2 ...
//   flipx | flipy | shift DX DY | recolor FROM TO
//   end
//
// Colours in commands are palette characters. '#' starts a comment line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

struct BakedSheet {
  enum class Kind { Sprites, Tileset };
  std::string name;
  Kind kind = Kind::Sprites;
  std::shared_ptr<Texture> image;
  // Resource paths under assets/ and the texts to write there.
  std::string pngPath;
  std::string atlasPath;
  std::string atlasText;
  std::string tsxPath;  // tilesets only
  std::string tsxText;
  std::vector<std::string> spriteNames;
};

class PixelArt {
 public:
  // False with "name:line: reason" in `error` when the source is malformed.
  static bool bake(std::string_view source, std::string_view sourceName, BakedSheet& out, std::string& error);
};

}  // namespace engine
