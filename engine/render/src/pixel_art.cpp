/*
 * Bakes a text description of pixel art into a sheet: an image, the atlas text that names each
 * sprite's place on it and, for a tileset, a TSX file. Parser first reads the lines, drawing each
 * sprite onto its own Canvas as its commands come, and only then places the finished canvases and
 * writes the texts. Colours and sprites must be defined above the lines that use them. The first
 * error stops the work and is reported with the source name and a line number.
 */
#include "engine/render/pixel_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/render/texture.h"

namespace engine {
namespace {

// Pixels are stored row by row from the top left. set() drops points outside the canvas, so shapes
// may run over the edge; at() does no check and is for loops that stay inside.
struct Canvas {
  int w = 0, h = 0;
  std::vector<Rgba8> px;
  Rgba8& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, Rgba8 c) {
    if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = c;
  }
};

struct SpriteSrc {
  std::string name;
  Canvas canvas;
  float pivotX = 0.5f, pivotY = 0.5f;
};

std::string formatNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

bool parseHex(std::string_view hex, Rgba8& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha starts opaque for six-digit colours: ff8000 gives 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned b = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = hex[i * 2 + k];
      b <<= 4;
      if (c >= '0' && c <= '9') b |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') b |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') b |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    v[i] = b;
  }
  out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3])};
  return true;
}

void drawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba8 col) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's line: err tells which axis to step next, and both may step in one turn. From (0,
  // 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1), both ends included.
  int err = dx + dy;
  while (true) {
    c.set(x0, y0, col);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Even-odd rule on pixel centres.
void fillPoly(Canvas& c, const std::vector<std::pair<float, float>>& pts, Rgba8 col) {
  const size_t n = pts.size();
  for (int y = 0; y < c.h; ++y) {
    const float py = y + 0.5f;
    for (int x = 0; x < c.w; ++x) {
      const float px = x + 0.5f;
      bool inside = false;
      // j trails i by one and starts at the last point, which closes the outline.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        // The first test skips level edges, so yj - yi is not zero in the division. It also puts a
        // corner lying exactly on the row on one fixed side, so an outline passing through it is
        // counted once, not twice.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) c.at(x, y) = col;
    }
  }
}

// One pass over the lines, with idx_ shared by the nested readers: parsePalette(), parseSprite()
// and the grid command each advance it and return on their closing line, which the calling loop's
// own increment then leaves behind.
class Parser {
 public:
  Parser(std::string_view source, std::string_view name) : name_(name) {
    std::string s(source);
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line)) {
      // getline leaves the carriage return of CRLF text in place, and in a grid row it would be
      // looked up as a colour.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  bool run(BakedSheet& out, std::string& error) {
    // The caller's sheet is not touched until the whole source has parsed.
    if (!parse()) {
      error = error_;
      return false;
    }
    if (!bakeSheet(out)) {
      error = error_;
      return false;
    }
    return true;
  }

 private:
  // Returns false so that callers can report and leave in one statement. Errors found while baking
  // carry the number of the last line read.
  bool fail(const std::string& why) {
    error_ = std::string(name_) + ":" + std::to_string(lineNo_) + ": " + why;
    return false;
  }

  static std::vector<std::string> words(const std::string& line) {
    std::istringstream ls(line);
    std::vector<std::string> w;
    std::string t;
    while (ls >> t) w.push_back(t);
    return w;
  }

  bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be used up, so 12px is refused.
    if (end == s.c_str() || *end != '\0') return fail("not a number: " + s);
    return true;
  }
  bool integer(const std::string& s, int& out) {
    float f;
    if (!number(s, f)) return false;
    // Whole numbers written with a point, such as 8.0, pass.
    if (f != std::floor(f)) return fail("not a whole number: " + s);
    out = static_cast<int>(f);
    return true;
  }
  bool color(const std::string& s, Rgba8& out) {
    // Checked with count() first, because operator[] would add the missing colour.
    if (s.size() != 1 || !palette_.count(s[0])) return fail("colour not in the palette: " + s);
    out = palette_[s[0]];
    return true;
  }

  bool parse() {
    for (idx_ = 0; idx_ < lines_.size(); ++idx_) {
      lineNo_ = static_cast<int>(idx_) + 1;
      const auto w = words(lines_[idx_]);
      if (w.empty() || w[0][0] == '#') continue;
      const std::string& k = w[0];
      if (k == "sheet" && w.size() == 2) {
        sheet_ = w[1];
      } else if (k == "kind" && w.size() == 2 && (w[1] == "sprites" || w[1] == "tileset")) {
        kind_ = w[1] == "tileset" ? BakedSheet::Kind::Tileset : BakedSheet::Kind::Sprites;
      } else if (k == "width" && w.size() == 2) {
        if (!integer(w[1], atlasWidth_)) return false;
      } else if (k == "padding" && w.size() == 2) {
        if (!integer(w[1], padding_)) return false;
      } else if (k == "tile" && w.size() == 3) {
        if (!integer(w[1], tileW_) || !integer(w[2], tileH_)) return false;
      } else if (k == "columns" && w.size() == 2) {
        if (!integer(w[1], columns_)) return false;
      } else if (k == "pivot" && w.size() == 3) {
        if (!number(w[1], pivotX_) || !number(w[2], pivotY_)) return false;
      } else if (k == "palette" && w.size() == 1) {
        if (!parsePalette()) return false;
      } else if (k == "sprite") {
        if (!parseSprite(w)) return false;
      } else {
        // A known word with the wrong number of arguments can end up here too; sprite lines check
        // their own.
        return fail("unknown line: " + lines_[idx_]);
      }
    }
    if (sheet_.empty()) return fail("no sheet name");
    if (sprites_.empty()) return fail("no sprites");
    return true;
  }

  bool parsePalette() {
    for (++idx_; idx_ < lines_.size(); ++idx_) {
      lineNo_ = static_cast<int>(idx_) + 1;
      const auto w = words(lines_[idx_]);
      if (w.empty()) continue;
      if (w[0] == "end") return true;
      // Comments are not allowed inside a palette, and # cannot name a colour; a character given
      // twice keeps the later colour.
      if (w.size() != 2 || w[0].size() != 1 || w[0][0] == '#') return fail("palette lines are: CHAR RRGGBB[AA]");
      Rgba8 c;
      if (!parseHex(w[1], c)) return fail("bad colour " + w[1]);
      palette_[w[0][0]] = c;
    }
    return fail("palette without end");
  }

  bool parseSprite(const std::vector<std::string>& head) {
    SpriteSrc s;
    // Takes the default pivot in force at this line; a later pivot line does not change it.
    s.pivotX = pivotX_;
    s.pivotY = pivotY_;
    if (head.size() != 4 && !(head.size() == 7 && head[4] == "pivot")) return fail("sprite NAME W H [pivot X Y]");
    s.name = head[1];
    if (!integer(head[2], s.canvas.w) || !integer(head[3], s.canvas.h)) return false;
    if (head.size() == 7 && (!number(head[5], s.pivotX) || !number(head[6], s.pivotY))) return false;
    // Must come before the allocation below, which multiplies these sizes.
    if (s.canvas.w <= 0 || s.canvas.h <= 0 || s.canvas.w > 4096 || s.canvas.h > 4096) return fail("bad sprite size");
    if (index_.count(s.name)) return fail("sprite " + s.name + " defined twice");
    s.canvas.px.assign(static_cast<size_t>(s.canvas.w) * s.canvas.h, Rgba8{});
    for (++idx_; idx_ < lines_.size(); ++idx_) {
      lineNo_ = static_cast<int>(idx_) + 1;
      const auto w = words(lines_[idx_]);
      if (w.empty() || w[0][0] == '#') continue;
      if (w[0] == "end") {
        // Entered only at the end line, so a sprite cannot copy itself. The position is taken
        // before push_back, and the name is read before s is moved from.
        index_[s.name] = sprites_.size();
        sprites_.push_back(std::move(s));
        return true;
      }
      if (!command(s.canvas, w)) return false;
    }
    return fail("sprite " + s.name + " without end");
  }

  bool command(Canvas& c, const std::vector<std::string>& w) {
    const std::string& k = w[0];
    Rgba8 col;
    if (k == "grid" && w.size() == 3) {
      int x0 = 0, y0 = 0;
      if (!integer(w[1], x0) || !integer(w[2], y0)) return false;
      int y = y0;
      for (++idx_; idx_ < lines_.size(); ++idx_, ++y) {
        lineNo_ = static_cast<int>(idx_) + 1;
        // Rows are read raw, one character per pixel, so indentation counts: endgrid must begin
        // its line. An empty row leaves its pixels as they are and still moves y down.
        std::string row = lines_[idx_];
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
        if (row == "endgrid") return true;
        if (y >= c.h) return fail("grid row below the sprite");
        if (x0 + static_cast<int>(row.size()) > c.w) return fail("grid row wider than the sprite");
        for (size_t i = 0; i < row.size(); ++i) {
          auto it = palette_.find(row[i]);
          if (it == palette_.end()) return fail(std::string("colour not in the palette: ") + row[i]);
          c.set(x0 + static_cast<int>(i), y, it->second);
        }
      }
      return fail("grid without endgrid");
    }
    if (k == "copy" && (w.size() == 2 || w.size() == 4)) {
      auto it = index_.find(w[1]);
      if (it == index_.end()) return fail("copy of an unknown sprite " + w[1]);
      int dx = 0, dy = 0;
      if (w.size() == 4 && (!integer(w[2], dx) || !integer(w[3], dy))) return false;
      // The reference holds because sprites_ does not grow while a command runs.
      const Canvas& src = sprites_[it->second].canvas;
      for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) {
          const Rgba8 p = src.px[static_cast<size_t>(y) * src.w + x];
          // Pixels with zero alpha leave what is beneath, so sprites can be layered.
          if (p.a) c.set(x + dx, y + dy, p);
        }
      }
      return true;
    }
    if (k == "fill" && w.size() == 2) {
      if (!color(w[1], col)) return false;
      std::fill(c.px.begin(), c.px.end(), col);
      return true;
    }
    if ((k == "rect" || k == "frame") && w.size() == 6) {
      int x = 0, y = 0, ww = 0, hh = 0;
      if (!integer(w[1], x) || !integer(w[2], y) || !integer(w[3], ww) || !integer(w[4], hh) || !color(w[5], col)) return false;
      for (int j = y; j < y + hh; ++j) {
        for (int i = x; i < x + ww; ++i) {
          // A frame is the outermost ring of the same rectangle, drawn inside it.
          if (k == "rect" || j == y || j == y + hh - 1 || i == x || i == x + ww - 1) c.set(i, j, col);
        }
      }
      return true;
    }
    if (k == "line" && w.size() == 6) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!integer(w[1], x0) || !integer(w[2], y0) || !integer(w[3], x1) || !integer(w[4], y1) || !color(w[5], col)) return false;
      drawLine(c, x0, y0, x1, y1, col);
      return true;
    }
    if ((k == "disc" && w.size() == 5) || (k == "ring" && w.size() == 6)) {
      float cx, cy, r, t = 0;
      if (!number(w[1], cx) || !number(w[2], cy) || !number(w[3], r)) return false;
      if (k == "ring" && !number(w[4], t)) return false;
      if (!color(w.back(), col)) return false;
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
          const float d2 = dx * dx + dy * dy;
          // Measured at pixel centres. For a disc at (8, 8) with radius 4, in row 8, column 11 has
          // a squared distance of 12.5 and is within 16, while column 12 has 20.5 and is not. A
          // ring covers the band of width t just inside r.
          if (d2 <= r * r && (k == "disc" || d2 > (r - t) * (r - t))) c.at(x, y) = col;
        }
      }
      return true;
    }
    if (k == "oval" && w.size() == 6) {
      float cx, cy, rx, ry;
      if (!number(w[1], cx) || !number(w[2], cy) || !number(w[3], rx) || !number(w[4], ry) || !color(w[5], col)) return false;
      if (rx <= 0 || ry <= 0) return fail("oval radii must be positive");
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          // Dividing by each radius turns the oval into a unit circle.
          const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
          if (dx * dx + dy * dy <= 1.0f) c.at(x, y) = col;
        }
      }
      return true;
    }
    // Eight words are the command, a colour and three points, the fewest that enclose an area.
    if (k == "poly" && w.size() >= 8 && (w.size() - 2) % 2 == 0) {
      if (!color(w[1], col)) return false;
      std::vector<std::pair<float, float>> pts;
      for (size_t i = 2; i < w.size(); i += 2) {
        float x, y;
        if (!number(w[i], x) || !number(w[i + 1], y)) return false;
        pts.emplace_back(x, y);
      }
      fillPoly(c, pts, col);
      return true;
    }
    if ((k == "flipx" || k == "flipy") && w.size() == 1) {
      // Read from a copy, or the second half would mirror pixels already overwritten.
      Canvas copy = c;
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          c.at(x, y) = k == "flipx" ? copy.at(c.w - 1 - x, y) : copy.at(x, c.h - 1 - y);
        }
      }
      return true;
    }
    if (k == "shift" && w.size() == 3) {
      int dx = 0, dy = 0;
      if (!integer(w[1], dx) || !integer(w[2], dy)) return false;
      Canvas copy = c;
      // Cleared first, so the strip moved away from holds Rgba8{}; pixels pushed over the edge are
      // lost.
      std::fill(c.px.begin(), c.px.end(), Rgba8{});
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) c.set(x + dx, y + dy, copy.at(x, y));
      }
      return true;
    }
    if (k == "recolor" && w.size() == 3) {
      Rgba8 from, to;
      if (!color(w[1], from) || !color(w[2], to)) return false;
      for (Rgba8& p : c.px) {
        if (p == from) p = to;
      }
      return true;
    }
    return fail("unknown drawing command: " + k);
  }

  void blit(Texture& tex, const Canvas& c, int ox, int oy) {
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) tex.setPixel(ox + x, oy + y, c.px[static_cast<size_t>(y) * c.w + x]);
    }
  }

  bool bakeSheet(BakedSheet& out) {
    // Starts from an empty sheet, so a reused one keeps nothing of an earlier bake.
    out = BakedSheet{};
    out.name = sheet_;
    out.kind = kind_;
    struct Place {
      int x = 0, y = 0;
    };
    std::vector<Place> places;
    int texW = 0, texH = 0;
    if (kind_ == BakedSheet::Kind::Tileset) {
      if (tileW_ <= 0 || tileH_ <= 0 || columns_ <= 0) return fail("a tileset needs tile W H and columns N");
      for (size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].canvas.w != tileW_ || sprites_[i].canvas.h != tileH_) {
          return fail("tile " + sprites_[i].name + " is not " + std::to_string(tileW_) + "x" + std::to_string(tileH_));
        }
        // Source order fills the rows: with 8 columns of 16x16 tiles, tile 10 lands in column 2,
        // row 1, at (32, 16).
        places.push_back({static_cast<int>(i % columns_) * tileW_, static_cast<int>(i / columns_) * tileH_});
      }
      // Rounds up: 10 tiles in 8 columns give (10 + 7) / 8 = 2 rows.
      const int rows = static_cast<int>((sprites_.size() + columns_ - 1) / columns_);
      texW = columns_ * tileW_;
      texH = rows * tileH_;
    } else {
      if (atlasWidth_ <= 0) return fail("a sprite sheet needs width N");
      // Rows left to right in source order; a sprite that does not fit starts the next row.
      int x = padding_, y = padding_, rowH = 0;
      for (const SpriteSrc& s : sprites_) {
        // Makes sure that a fresh row can hold the sprite, since the wrap below is done just once.
        if (s.canvas.w + 2 * padding_ > atlasWidth_) return fail("sprite " + s.name + " is wider than the sheet");
        // With width 64, padding 1 and 16x16 sprites, x goes 1, 18, 35; the fourth would need 52 +
        // 16 + 1 = 69, so it starts at (1, 18). The sheet height is then 18 + 16 + 1 = 35.
        if (x + s.canvas.w + padding_ > atlasWidth_) {
          x = padding_;
          y += rowH + padding_;
          rowH = 0;
        }
        places.push_back({x, y});
        x += s.canvas.w + padding_;
        rowH = std::max(rowH, s.canvas.h);
      }
      texW = atlasWidth_;
      texH = y + rowH + padding_;
    }
    auto tex = std::make_shared<Texture>(texW, texH);
    const std::string png = sheet_ + ".png";
    std::string atlas = "# made by tools/artbake from art/" + sheet_ + ".art; edit the source, not this file\n";
    atlas += "texture " + png + "\n";
    for (size_t i = 0; i < sprites_.size(); ++i) {
      const SpriteSrc& s = sprites_[i];
      blit(*tex, s.canvas, places[i].x, places[i].y);
      atlas += "sprite " + s.name + " " + std::to_string(places[i].x) + " " + std::to_string(places[i].y) + " " +
               std::to_string(s.canvas.w) + " " + std::to_string(s.canvas.h) + " " + formatNumber(s.pivotX) + " " +
               formatNumber(s.pivotY) + "\n";
      out.spriteNames.push_back(s.name);
    }
    const std::string folder = kind_ == BakedSheet::Kind::Tileset ? "Tilesets/" : "Sprites/";
    out.image = tex;
    out.pngPath = folder + png;
    out.atlasPath = folder + sheet_ + ".atlas";
    out.atlasText = atlas;
    if (kind_ == BakedSheet::Kind::Tileset) {
      std::string tsx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
      tsx += "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + sheet_ + "\" tilewidth=\"" +
             std::to_string(tileW_) + "\" tileheight=\"" + std::to_string(tileH_) + "\" tilecount=\"" +
             std::to_string(sprites_.size()) + "\" columns=\"" + std::to_string(columns_) + "\">\n";
      tsx += " <image source=\"" + png + "\" width=\"" + std::to_string(texW) + "\" height=\"" + std::to_string(texH) +
             "\"/>\n";
      // The tile id is the sprite's position in the source, which matches its cell counted row by
      // row; inserting a sprite in the middle renumbers those after it.
      for (size_t i = 0; i < sprites_.size(); ++i) {
        tsx += " <tile id=\"" + std::to_string(i) + "\">\n  <properties>\n   <property name=\"name\" value=\"" +
               sprites_[i].name + "\"/>\n  </properties>\n </tile>\n";
      }
      tsx += "</tileset>\n";
      out.tsxPath = folder + sheet_ + ".tsx";
      out.tsxText = tsx;
    }
    return true;
  }

  // A view of the caller's text, so that text must outlive the parser; lines_ holds copies.
  std::string_view name_;
  std::vector<std::string> lines_;
  size_t idx_ = 0;
  int lineNo_ = 0;
  std::string error_;
  std::string sheet_;
  BakedSheet::Kind kind_ = BakedSheet::Kind::Sprites;
  int atlasWidth_ = 256, padding_ = 1, tileW_ = 16, tileH_ = 16, columns_ = 8;
  float pivotX_ = 0.5f, pivotY_ = 0.5f;
  std::map<char, Rgba8> palette_;
  std::vector<SpriteSrc> sprites_;
  // Name to position in sprites_. Positions stay right when the vector grows, where pointers would
  // not.
  std::map<std::string, size_t> index_;
};

}  // namespace

bool PixelArt::bake(std::string_view source, std::string_view sourceName, BakedSheet& out, std::string& error) {
  // A fresh parser per call, so palettes and sprites do not carry over between sources; error is
  // written only on failure.
  Parser p(source, sourceName);
  return p.run(out, error);
}

}  // namespace engine
