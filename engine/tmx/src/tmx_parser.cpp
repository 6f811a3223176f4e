// TMX text -> Map. Every failure becomes one message naming the file and, where there is one, the
// layer and object; nothing here throws or trusts a size written in the file.

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/excerpt.h"
#include "engine/tmx/tmx_reader.h"

namespace engine::tmx {
namespace {

// Caps that keep a hostile file from asking for huge allocations.
constexpr int64_t kMaxLayerCells = int64_t{1} << 22;  // 4M tiles (16 MB of ids) per layer
constexpr int64_t kMaxMapCells = int64_t{1} << 23;    // and 8M over all layers
constexpr int kMaxDimension = 1 << 16;
// parseLayers calls itself for each nested group, so this bounds the stack a file can use.
constexpr int kMaxGroupDepth = 32;
constexpr size_t kMaxPolygonPoints = 1 << 16;

struct Failure {
  std::string what;
};

// Reads one map. Each step returns false on failure after fail() has stored the message, and
// callers pass that false straight up until parse() hands the message out. The running cell total
// is not reset between calls, so parseMap makes a new Parser for each text.
class Parser {
 public:
  // The names are copied but `files` is borrowed and must outlive the parser. It may be null:
  // external tilesets are then refused, and picture paths are kept as written and not checked.
  Parser(std::string_view fileName, std::string_view folder, const FileSource* files)
      : fileName_(fileName), folder_(folder), files_(files) {}

  // On false the map may be partly filled, so the caller has to discard it.
  bool parse(std::string_view text, Map& map, std::string& what) {
    map_ = &map;
    map.fileName = fileName_;
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
      what = std::string("not valid XML (") + r.description() + " at byte " + std::to_string(r.offset) + ")";
      return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "map") != 0) {
      what = std::string("not a TMX map (the root element is <") + root.name() + ">)";
      return false;
    }
    if (!parseMapElement(root)) {
      what = failure_;
      return false;
    }
    return true;
  }

 private:
  // Returns false so that a failing step can report and leave in one statement.
  bool fail(std::string what) {
    failure_ = std::move(what);
    return false;
  }

  // --- numbers ---
  static bool toInt(std::string_view s, int64_t& out) {
    // std::from_chars does not accept a leading plus sign, so it is removed first: "+5" reads as
    // 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    // The whole text must be used up, so "12px" fails; a number too large for 64 bits fails
    // through ec.
    return ec == std::errc() && p == s.data() + s.size();
  }
  static bool toFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // std::from_chars also accepts "inf" and "nan"; isfinite keeps them out of positions and
    // sizes.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
  }

  // An integer attribute in [lo, hi]; `fallback` when absent.
  bool intAttr(const pugi::xml_node& n, const char* name, int64_t lo, int64_t hi, int64_t fallback, int64_t& out,
               const std::string& where) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) {
      // The fallback is not held to [lo, hi]. Callers use this to mark an absent attribute with a
      // value the file itself cannot give, such as -1 for tilecount, whose lower limit is 0.
      out = fallback;
      return true;
    }
    int64_t v = 0;
    if (!toInt(a.value(), v)) {
      return fail(where + "attribute " + name + " is not an integer: " + excerpt(a.value()));
    }
    if (v < lo || v > hi) {
      return fail(where + "attribute " + name + " is out of range: " + a.value());
    }
    out = v;
    return true;
  }
  // Narrowing is exact because the callers that use this overload pass limits and fallbacks that
  // fit an int. Tile ids, which may need all 32 bits, go through the 64-bit overload.
  bool intAttr(const pugi::xml_node& n, const char* name, int64_t lo, int64_t hi, int64_t fallback, int& out,
               const std::string& where) {
    int64_t v = 0;
    if (!intAttr(n, name, lo, hi, fallback, v, where)) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool floatAttr(const pugi::xml_node& n, const char* name, float fallback, float& out, const std::string& where) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) {
      out = fallback;
      return true;
    }
    if (!toFloat(a.value(), out)) return fail(where + "attribute " + name + " is not a number: " + excerpt(a.value()));
    return true;
  }

  // --- properties ---
  static void readProperties(const pugi::xml_node& n, Properties& props) {
    // When there is no properties element, pugixml gives an empty node and the loop does not run.
    // For a repeated name the first entry stays, as Properties::set ignores later ones.
    for (const pugi::xml_node p : n.child("properties").children("property")) {
      const pugi::xml_attribute value = p.attribute("value");
      // Multi-line strings are written as the element's text instead of a value attribute.
      props.set(p.attribute("name").value(), value ? value.value() : p.text().get());
    }
  }

  // --- map ---
  bool parseMapElement(const pugi::xml_node& root) {
    Map& m = *map_;
    // Left empty: messages about the map element itself need no layer or tileset prefix.
    const std::string where;
    // A map without this attribute is taken as orthogonal.
    if (const pugi::xml_attribute o = root.attribute("orientation"); o && std::strcmp(o.value(), "orthogonal") != 0) {
      return fail(std::string("orientation \"") + o.value() + "\" is not supported (orthogonal only)");
    }
    int infinite = 0;
    if (!intAttr(root, "infinite", 0, 1, 0, infinite, where)) return false;
    if (infinite) return fail("infinite maps are not supported");
    // Presence is tested separately because intAttr would turn a missing size into 0 without an
    // error.
    if (!root.attribute("width") || !root.attribute("height") || !root.attribute("tilewidth") ||
        !root.attribute("tileheight")) {
      return fail("the map needs width, height, tilewidth and tileheight");
    }
    // The lower limit of 1 matters later: offsets, object bounds and points are divided by the
    // tile size.
    if (!intAttr(root, "width", 1, kMaxDimension, 0, m.Width, where) ||
        !intAttr(root, "height", 1, kMaxDimension, 0, m.Height, where) ||
        !intAttr(root, "tilewidth", 1, kMaxDimension, 0, m.TileWidth, where) ||
        !intAttr(root, "tileheight", 1, kMaxDimension, 0, m.TileHeight, where)) {
      return false;
    }
    readProperties(root, m.properties);
    for (const pugi::xml_node ts : root.children("tileset")) {
      if (!parseTileset(ts)) return false;
    }
    // Leaves the tilesets in ascending order of first id whatever the file's order; equal first
    // ids keep the file's order. Layers hold plain ids, not positions in this list, so sorting
    // does not disturb them.
    std::stable_sort(m.tilesets.begin(), m.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    if (!parseLayers(root, 0, Vec2{}, true)) return false;
    // Runs last, when the tilesets and the layers inside groups have been collected.
    return checkTileIds();
  }

  // --- tilesets ---
  bool parseTileset(const pugi::xml_node& ref) {
    // firstgid comes from the map's own element, since one tileset file can be used by several
    // maps. The other attributes come from `node`, which is either that same element or the root
    // of the external file.
    Tileset t;
    const std::string where0 = "tileset: ";
    int64_t firstGid = 0;
    if (!ref.attribute("firstgid")) return fail("a tileset has no firstgid");
    // The limit keeps the top four bits of the 32-bit id clear, because TMX stores its flip flags
    // at the top of the same word.
    if (!intAttr(ref, "firstgid", 1, 0x0FFFFFFF, 1, firstGid, where0)) return false;
    t.firstGid = static_cast<uint32_t>(firstGid);

    // Declared out here because `node` points into this document once an external file is loaded;
    // it has to live until the last attribute is read.
    pugi::xml_document external;
    pugi::xml_node node = ref;
    std::string imageFolder = folder_;
    if (const pugi::xml_attribute src = ref.attribute("source")) {
      const std::string where = std::string("tileset \"") + src.value() + "\": ";
      if (!files_) return fail(where + "external tilesets cannot be read here");
      // The file source decides which paths may be used: ResourceSource refuses one that climbs
      // with "..", while DirectorySource lets it through.
      auto path = files_->resolve(folder_, src.value());
      if (!path) return fail(where + "the path is refused (absolute or outside the map folder)");
      auto text = files_->read(*path);
      if (!text) return fail(where + "file " + *path + " not found or unreadable");
      const pugi::xml_parse_result r =
          external.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
      if (!r) return fail(where + "not valid XML (" + r.description() + " at byte " + std::to_string(r.offset) + ")");
      node = external.document_element();
      if (std::strcmp(node.name(), "tileset") != 0) return fail(where + "not a tileset file");
      t.source = *path;
      // Pictures named in a .tsx are relative to the .tsx itself.
      imageFolder = std::filesystem::path(*path).parent_path().generic_string();
    }
    t.name = node.attribute("name").value();
    const std::string where = "tileset " + excerpt(t.name) + ": ";
    // Zero for the tile size and -1 for tilecount and columns mean "absent". The first is refused
    // just below; the others are worked out from the picture's size.
    if (!intAttr(node, "tilewidth", 1, kMaxDimension, 0, t.tileWidth, where) ||
        !intAttr(node, "tileheight", 1, kMaxDimension, 0, t.tileHeight, where) ||
        !intAttr(node, "spacing", 0, kMaxDimension, 0, t.spacing, where) ||
        !intAttr(node, "margin", 0, kMaxDimension, 0, t.margin, where) ||
        !intAttr(node, "tilecount", 0, kMaxLayerCells, -1, t.tileCount, where) ||
        !intAttr(node, "columns", 0, kMaxDimension, -1, t.columns, where)) {
      return false;
    }
    if (t.tileWidth == 0 || t.tileHeight == 0) return fail(where + "needs tilewidth and tileheight");
    readProperties(node, t.properties);
    const pugi::xml_node image = node.child("image");
    if (!image) return fail(where + "has no single picture (image collections are not supported)");
    // pugixml returns an empty string for a missing attribute, so the next test covers both a
    // missing and an empty source.
    const char* src = image.attribute("source").value();
    if (!*src) return fail(where + "the picture has no source");
    if (!intAttr(image, "width", 1, kMaxDimension * 4, 0, t.imageWidth, where) ||
        !intAttr(image, "height", 1, kMaxDimension * 4, 0, t.imageHeight, where)) {
      return false;
    }
    if (t.imageWidth == 0 || t.imageHeight == 0) return fail(where + "the picture needs its width and height");
    // The picture is looked up but not loaded here, so a wrong path fails the parse with the
    // tileset's name in the message.
    if (files_) {
      auto path = files_->resolve(imageFolder, src);
      if (!path)
        return fail(where + "picture " + excerpt(src) + ": the path is refused (absolute or outside the assets)");
      if (!files_->exists(*path)) return fail(where + "picture " + excerpt(src) + " not found (" + *path + ")");
      t.image = *path;
    } else {
      t.image = src;
    }
    // The last tile in a row has no spacing after it, so one spacing is added before dividing. A
    // 144-pixel picture with margin 1, spacing 2 and 16-pixel tiles gives (144 - 2 + 2) / 18 = 8
    // columns. A margin wider than the picture would give a negative count, which max turns into
    // 0.
    const int fitCols = std::max(0, (t.imageWidth - 2 * t.margin + t.spacing) / (t.tileWidth + t.spacing));
    const int fitRows = std::max(0, (t.imageHeight - 2 * t.margin + t.spacing) / (t.tileHeight + t.spacing));
    if (t.columns < 0) t.columns = fitCols;
    if (t.tileCount < 0) t.tileCount = fitCols * fitRows;
    // Zero columns is accepted when there are no tiles either.
    if (t.tileCount > 0 && t.columns == 0) return fail(where + "has tiles but no columns");
    // firstgid passed its own limit, but the tiles after it can still run over: 0x0FFFFFFF with a
    // single tile fails here.
    if (static_cast<int64_t>(t.firstGid) + t.tileCount > 0x0FFFFFFF) return fail(where + "tile ids out of range");
    map_->tilesets.push_back(std::move(t));
    return true;
  }

  // --- layers ---
  bool parseLayers(const pugi::xml_node& parent, int depth, Vec2 offset, bool visible) {
    // The map itself is depth 0, so 32 nested groups are accepted and the 33rd fails.
    if (depth > kMaxGroupDepth) return fail("layer groups nested too deeply");
    for (const pugi::xml_node n : parent.children()) {
      // Other elements, such as properties or the tilesets already read, are passed over without
      // an error. Layers inside a group are appended where the group stands, so tile layers keep
      // the file's order.
      const char* kind = n.name();
      if (!std::strcmp(kind, "layer")) {
        if (!parseTileLayer(n, offset, visible)) return false;
      } else if (!std::strcmp(kind, "objectgroup")) {
        if (!parseObjectLayer(n, visible)) return false;
      } else if (!std::strcmp(kind, "group")) {
        const std::string where = std::string("group \"") + n.attribute("name").value() + "\": ";
        Vec2 off{};
        int vis = 1;
        if (!floatAttr(n, "offsetx", 0, off.x, where) || !floatAttr(n, "offsety", 0, off.y, where) ||
            !intAttr(n, "visible", 0, 1, 1, vis, where)) {
          return false;
        }
        // The file gives offsets in pixels and the map keeps them in tiles: 8 pixels with 16-pixel
        // tiles is 0.5. Offsets of nested groups add up, and a hidden group hides what is inside
        // it.
        const Vec2 tiles{off.x / map_->TileWidth, off.y / map_->TileHeight};
        if (!parseLayers(n, depth + 1, offset + tiles, visible && vis)) return false;
      }
    }
    return true;
  }

  bool parseTileLayer(const pugi::xml_node& n, Vec2 groupOffset, bool groupVisible) {
    TileLayer l;
    l.name = n.attribute("name").value();
    const std::string where = "layer " + excerpt(l.name) + ": ";
    int vis = 1;
    Vec2 off{};
    // A layer without its own width or height takes the map's.
    if (!intAttr(n, "id", 0, INT32_MAX, 0, l.id, where) ||
        !intAttr(n, "width", 1, kMaxDimension, map_->Width, l.width, where) ||
        !intAttr(n, "height", 1, kMaxDimension, map_->Height, l.height, where) ||
        !intAttr(n, "visible", 0, 1, 1, vis, where) || !floatAttr(n, "opacity", 1, l.opacity, where) ||
        !floatAttr(n, "offsetx", 0, off.x, where) || !floatAttr(n, "offsety", 0, off.y, where)) {
      return false;
    }
    // Multiplied in 64 bits because two sides of 65536 give 2^32 cells, too many for an int. Both
    // caps are tested before storage for the cells is reserved.
    const int64_t cellCount = static_cast<int64_t>(l.width) * l.height;
    if (cellCount > kMaxLayerCells) return fail(where + "too many tiles");
    totalCells_ += cellCount;
    if (totalCells_ > kMaxMapCells) return fail(where + "too many tiles in the map's layers together");
    l.visible = groupVisible && vis;
    // An opacity outside 0 to 1 is pulled to the nearer end instead of failing the map.
    l.opacity = std::clamp(l.opacity, 0.0f, 1.0f);
    l.offset = groupOffset + Vec2{off.x / map_->TileWidth, off.y / map_->TileHeight};
    readProperties(n, l.properties);
    const pugi::xml_node data = n.child("data");
    const size_t expected = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
    if (!data) {
      // A layer with no data element is valid and simply empty.
      l.cells.assign(expected, 0);
    } else if (!readData(data, expected, l.cells, where)) {
      return false;
    }
    map_->tileLayers.push_back(std::move(l));
    return true;
  }

  // Turns the XML, CSV or base64 form into one id per cell, row by row, with the flip flags still
  // in place. On success `cells` holds exactly `expected` entries, which later index arithmetic
  // relies on.
  bool readData(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& cells, const std::string& where) {
    const std::string_view encoding = data.attribute("encoding").value();
    const std::string_view compression = data.attribute("compression").value();
    if (data.child("chunk")) return fail(where + "chunked data belongs to infinite maps, which are not supported");
    cells.clear();
    if (encoding.empty()) {
      if (!compression.empty()) return fail(where + "compressed data needs base64 encoding");
      cells.reserve(expected);
      for (const pugi::xml_node t : data.children("tile")) {
        // Checked before adding, so surplus tiles cannot grow the vector past the layer's size.
        if (cells.size() >= expected) return fail(where + "more tiles than the layer holds");
        int64_t gid = 0;
        const pugi::xml_attribute a = t.attribute("gid");
        // The full 32-bit range is allowed since the flags sit in the top bits. A tile without a
        // gid stays 0, an empty cell.
        if (a && (!toInt(a.value(), gid) || gid < 0 || gid > UINT32_MAX)) {
          return fail(where + "tile id is not a number: " + excerpt(a.value()));
        }
        cells.push_back(static_cast<uint32_t>(gid));
      }
    } else if (encoding == "csv") {
      if (!compression.empty()) return fail(where + "compressed data needs base64 encoding");
      if (!readCsv(data.text().get(), expected, cells, where)) return false;
    } else if (encoding == "base64") {
      std::string bytes;
      if (!decodeBase64(data.text().get(), bytes)) return fail(where + "the base64 data is malformed");
      std::string raw;
      // Each id takes four bytes, so a 10 x 10 layer needs 400.
      const size_t want = expected * 4;
      if (compression.empty()) {
        raw = std::move(bytes);
      } else if (compression == "zlib" || compression == "gzip") {
        if (!inflateExact(bytes, compression == "gzip", want, raw)) {
          return fail(where + "the " + std::string(compression) + " data does not unpack to the layer's size");
        }
      } else {
        return fail(where + "compression \"" + std::string(compression) + "\" is not supported (zlib or gzip)");
      }
      // This is the size check for uncompressed data; inflateExact has already made the same check
      // for packed data.
      if (raw.size() != want)
        return fail(where + "the data does not hold the layer's " + std::to_string(expected) + " tiles");
      cells.resize(expected);
      // Read as unsigned, since a signed char of 0x80 or more would spread its sign into the
      // higher bits. Ids are little-endian and are put together byte by byte, so the host's byte
      // order does not matter: 05 00 00 80 becomes 0x80000005.
      const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
      for (size_t i = 0; i < expected; ++i) {
        cells[i] = uint32_t{b[4 * i]} | uint32_t{b[4 * i + 1]} << 8 | uint32_t{b[4 * i + 2]} << 16 |
                   uint32_t{b[4 * i + 3]} << 24;
      }
    } else {
      return fail(where + "encoding \"" + std::string(encoding) + "\" is not supported (csv or base64)");
    }
    // Catches XML and CSV data that stops early; too many tiles were refused while reading.
    if (cells.size() != expected) {
      return fail(where + "holds " + std::to_string(cells.size()) + " tiles, the layer needs " +
                  std::to_string(expected));
    }
    return true;
  }

  // White space separates ids as well as commas do, and a comma after the last id is accepted. An
  // empty entry, as in "1,,2", fails because there are no digits between the commas.
  bool readCsv(std::string_view text, size_t expected, std::vector<uint32_t>& cells, const std::string& where) {
    cells.reserve(expected);
    size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (i < text.size()) {
      while (i < text.size() && isSpace(text[i])) ++i;
      if (i >= text.size()) break;
      size_t j = i;
      while (j < text.size() && text[j] != ',' && !isSpace(text[j])) ++j;
      uint32_t v = 0;
      // Reading straight into an unsigned 32-bit value refuses minus signs and numbers that do not
      // fit.
      auto [p, ec] = std::from_chars(text.data() + i, text.data() + j, v, 10);
      if (ec != std::errc() || p != text.data() + j) {
        return fail(where + "tile id is not a number: \"" + std::string(text.substr(i, std::min<size_t>(j - i, 20))) +
                    "\"");
      }
      if (cells.size() >= expected) return fail(where + "more tiles than the layer holds");
      cells.push_back(v);
      while (j < text.size() && isSpace(text[j])) ++j;
      if (j < text.size() && text[j] == ',') ++j;
      i = j;
    }
    return true;
  }

  // Gathers six bits per character and writes a byte as soon as eight are waiting. In "BQ==" the
  // two letters give 000001 010000: the first eight bits are the byte 05, and the four left over
  // are dropped.
  static bool decodeBase64(std::string_view in, std::string& out) {
    auto value = [](char c) -> int {
      if (c >= 'A' && c <= 'Z') return c - 'A';
      if (c >= 'a' && c <= 'z') return c - 'a' + 26;
      if (c >= '0' && c <= '9') return c - '0' + 52;
      if (c == '+') return 62;
      if (c == '/') return 63;
      return -1;
    };
    out.clear();
    out.reserve(in.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
      if (c == '=') {
        // After the first '=' just white space and more '=' may follow. The amount of padding is
        // not checked; the caller's size test finds missing bytes.
        padding = true;
        continue;
      }
      const int v = value(c);
      if (v < 0 || padding) return false;
      // Old bits are shifted out at the top of the unsigned value, so `acc` needs no clearing; at
      // most seven unwritten bits are carried from one character to the next.
      acc = (acc << 6) | static_cast<uint32_t>(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((acc >> bits) & 0xFF));
      }
    }
    return true;
  }

  // Unpacks at most `want` bytes (plus one, to notice extra data); a bomb stops at the cap.
  static bool inflateExact(const std::string& in, bool gzip, size_t want, std::string& out) {
    z_stream zs{};
    // zlib takes 16 added to the window bits as a request for the gzip wrapper; without it the
    // zlib wrapper is expected.
    if (inflateInit2(&zs, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
    // The spare byte shows up oversized data. With 400 wanted the buffer has 401: good data ends
    // with one byte unused, while longer data fills it and is refused by the comparison with
    // `want`.
    out.resize(want + 1);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // The loop stops at the end of the stream, at an error or when the buffer is full. Truncated
    // input ends it too, because inflate reports an error once it can make no progress.
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0) rc = inflate(&zs, Z_NO_FLUSH);
    const size_t got = out.size() - zs.avail_out;
    // Released before the result is judged, so the failure path frees zlib's state as well.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || got != want) return false;
    out.resize(got);
    return true;
  }

  // --- objects ---
  bool parseObjectLayer(const pugi::xml_node& n, bool groupVisible) {
    ObjectLayer l;
    l.name = n.attribute("name").value();
    const std::string where = "layer " + excerpt(l.name) + ": ";
    int vis = 1;
    if (!intAttr(n, "id", 0, INT32_MAX, 0, l.id, where) || !intAttr(n, "visible", 0, 1, 1, vis, where)) return false;
    l.visible = groupVisible && vis;
    readProperties(n, l.properties);
    const float tw = static_cast<float>(map_->TileWidth);
    const float th = static_cast<float>(map_->TileHeight);
    for (const pugi::xml_node o : n.children("object")) {
      MapObject obj;
      // Ids are read first so every later message can name the object.
      const pugi::xml_attribute idAttr = o.attribute("id");
      int64_t id = 0;
      // Done by hand because the usual message prefix needs the id being read here. An object
      // without an id gets 0.
      if (idAttr && (!toInt(idAttr.value(), id) || id < 0 || id > INT32_MAX)) {
        return fail("object " + excerpt(idAttr.value()) + " in layer " + excerpt(l.name) +
                    ": the id is not an integer");
      }
      obj.id = static_cast<int>(id);
      const std::string owhere = "object " + std::to_string(obj.id) + " in layer " + excerpt(l.name) + ": ";
      float x = 0, y = 0, w = 0, h = 0;
      int64_t gid = 0;
      int ovis = 1;
      if (!floatAttr(o, "x", 0, x, owhere) || !floatAttr(o, "y", 0, y, owhere) ||
          !floatAttr(o, "width", 0, w, owhere) || !floatAttr(o, "height", 0, h, owhere) ||
          !floatAttr(o, "rotation", 0, obj.rotation, owhere) || !intAttr(o, "gid", 0, UINT32_MAX, 0, gid, owhere) ||
          !intAttr(o, "visible", 0, 1, 1, ovis, owhere)) {
        return false;
      }
      obj.name = o.attribute("name").value();
      // Newer editors write "class" where older ones wrote "type".
      obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
      // Flip flags remain in the stored value; Map::tilesetFor masks them off itself.
      obj.gid = static_cast<uint32_t>(gid);
      obj.visible = ovis != 0;
      // Pixels become tiles, with y still measured downward as in the file: x = 24 with 16-pixel
      // tiles is 1.5.
      obj.Bounds = Rect{x / tw, y / th, w / tw, h / th};
      // The shape is told by a marker element. With none of them it keeps MapObject's default, and
      // if several are present the later test wins.
      if (o.child("ellipse")) obj.shape = MapObject::Shape::Ellipse;
      if (o.child("point")) obj.shape = MapObject::Shape::Point;
      if (o.child("text")) obj.shape = MapObject::Shape::Text;
      if (const pugi::xml_node poly = o.child("polygon")) {
        obj.shape = MapObject::Shape::Polygon;
        // Points are relative to the object's own position in TMX and are stored that way; x and y
        // are not added.
        if (!readPoints(poly.attribute("points").value(), obj.points, tw, th, owhere)) return false;
      } else if (const pugi::xml_node line = o.child("polyline")) {
        obj.shape = MapObject::Shape::Polyline;
        if (!readPoints(line.attribute("points").value(), obj.points, tw, th, owhere)) return false;
      }
      readProperties(o, obj.properties);
      l.Objects.push_back(std::move(obj));
    }
    map_->objectLayers.push_back(std::move(l));
    return true;
  }

  // With 16-pixel tiles "0,0 32,16" becomes (0, 0) and (2, 1). An empty list is accepted and
  // leaves `out` empty.
  bool readPoints(std::string_view s, std::vector<Vec2>& out, float tw, float th, const std::string& where) {
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && s[i] == ' ') ++i;
      if (i >= s.size()) break;
      size_t j = s.find(' ', i);
      // The last pair has no space after it, so it runs to the end of the text.
      if (j == std::string_view::npos) j = s.size();
      const std::string_view pair = s.substr(i, j - i);
      const size_t comma = pair.find(',');
      Vec2 p{};
      if (comma == std::string_view::npos || !toFloat(pair.substr(0, comma), p.x) ||
          !toFloat(pair.substr(comma + 1), p.y)) {
        return fail(where + "malformed point \"" + std::string(pair.substr(0, 40)) + "\"");
      }
      if (out.size() >= kMaxPolygonPoints) return fail(where + "too many points");
      out.push_back({p.x / tw, p.y / th});
      i = j;
    }
    return true;
  }

  // Once this passes, each non-empty cell has a tileset. Position i is turned back into a place
  // for the message: in a layer 10 wide, cell 23 is column 3, row 2.
  bool checkTileIds() {
    for (const TileLayer& l : map_->tileLayers) {
      for (size_t i = 0; i < l.cells.size(); ++i) {
        const uint32_t gid = l.cells[i] & ~kFlagMask;
        if (gid != 0 && !map_->tilesetFor(gid)) {
          return fail("layer " + excerpt(l.name) + ": tile id " + std::to_string(gid) + " at column " +
                      std::to_string(i % l.width) + ", row " + std::to_string(i / l.width) + " belongs to no tileset");
        }
      }
    }
    return true;
  }

  std::string fileName_;
  std::string folder_;
  const FileSource* files_;
  Map* map_ = nullptr;
  // Counts cells over the whole map, layers in groups included, so many layers that are each under
  // the cap cannot add up past kMaxMapCells.
  int64_t totalCells_ = 0;
  std::string failure_;
};

}  // namespace

// Returns null on failure, with the message in `error` if the caller gave one; on success `error`
// is left untouched.
std::shared_ptr<Map> parseMap(std::string_view text, std::string_view fileName, std::string_view folder,
                              const FileSource* files, std::string* error) {
  auto map = std::make_shared<Map>();
  Parser parser(fileName, folder, files);
  std::string what;
  if (!parser.parse(text, *map, what)) {
    if (error) *error = "[tmx] " + std::string(fileName) + ": " + what;
    return nullptr;
  }
  return map;
}

}  // namespace engine::tmx
