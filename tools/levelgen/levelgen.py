#!/usr/bin/env python3
"""levelgen: writes a level's Tiled map (assets/Maps/levelN.tmx) from its text source.

    levelgen.py SOURCE.txt [-o OUT.tmx]     write one map (default: beside the source's folder)
    levelgen.py --all [--maps DIR]          write every map that has a source in DIR/src
    levelgen.py --check [--maps DIR]        write nothing; fail when a map differs from its source
    levelgen.py --legend                    print the built-in legend

A source is a header of properties, an optional legend, and the map itself as grid blocks of 14
rows each; the blocks are joined left to right, so a long level reads as a few screens with a
comment above each. See docs/levels.md ("Level sources") for the format; the built-in legend is
LEGEND below.
"""

import argparse
import os
import sys
from xml.sax.saxutils import quoteattr

ROWS = 14
TILE = 16

# Tile names in tileset order: a tile's gid is its index + 1 (assets/art/tiles.art keeps them in
# this order; new tiles go at the end so that gids of existing maps stay put).
TILESET_SOURCE = "../Tilesets/tiles.tsx"

# The built-in legend: character -> list of things. A source's own legend adds to it or replaces
# characters. Things are written "kind" or "kind:argument".
LEGEND = {
    ".": [],
    " ": [],
    # solids (one physics rectangle per run; each draws its tiles)
    "#": ["ground"],
    "H": ["hard"],
    "P": ["pipe"],
    "U": ["cave"],
    "S": ["sand"],
    "B": ["sandstone"],
    "N": ["snow"],
    "I": ["ice"],
    "~": ["cloud"],
    # blocks
    "?": ["bonus:coin"],
    "M": ["bonus:mush"],
    "*": ["bonus:star"],
    "D": ["bonus:diamond"],
    "A": ["bonus:baloon"],
    "%": ["hidden:coin"],
    "&": ["hidden:mush"],
    "+": ["hidden:star"],
    "$": ["hidden:diamond"],
    "a": ["hidden:baloon"],
    "b": ["brick"],
    "c": ["brick:coin"],
    "x": ["crumble"],
    "o": ["coin"],
    # enemies
    "w": ["enemy:worm"],
    "t": ["enemy:turtle"],
    "n": ["enemy:snail"],
    "k": ["enemy:crab"],
    "g": ["enemy:hedgehog"],
    "e": ["enemy:bee"],
    "y": ["enemy:bird"],
    # level objects
    "@": ["start"],
    "F": ["finish"],
    "C": ["checkpoint"],
    "T": ["trampoline"],
    "|": ["marker"],
    "X": ["trap"],
    "-": ["hplatform:6"],
    "^": ["vplatform"],
    "=": ["fplatform"],
    "/": ["zigzag"],
    # bonus area locators
    "Z": ["area"],
    "E": ["enter"],
    "O": ["exit"],
    "R": ["spawn"],
    "L": ["fall"],
    "K": ["clouds_finish"],
    "Q": ["clouds_exit"],
    # scenery stamps (behind everything; anchored at their bottom-left cell)
    "h": ["stamp:hill"],
    "u": ["stamp:bush"],
    "v": ["stamp:bush3"],
    "f": ["stamp:fence"],
    "q": ["stamp:flower"],
    "z": ["stamp:flower2"],
    "i": ["stamp:grass"],
    "s": ["stamp:sign"],
    "j": ["stamp:tree"],
    "p": ["stamp:pyramid"],
    "r": ["stamp:ruin"],
    "l": ["stamp:cactus"],
    "m": ["stamp:palm"],
    "d": ["stamp:dune"],
    "G": ["stamp:pine"],
    "Y": ["stamp:drift"],
    "J": ["stamp:icicle"],
}

# Scenery pictures, rows top to bottom; None leaves the cell alone.
STAMPS = {
    "hill": [["hill_tl", "hill_tm", "hill_tr"], ["hill_bl", "hill_bm", "hill_br"]],
    "bush": [["bush"]],
    "bush3": [["bush_left", "bush_mid", "bush_right"]],
    "fence": [["fence"]],
    "flower": [["flower_red"]],
    "flower2": [["flower_yellow"]],
    "grass": [["grass"]],
    "sign": [["sign"]],
    "tree": [["tree_top"], ["tree_trunk"]],
    "pyramid": [["pyramid_tl", "pyramid_tm", "pyramid_tr"], ["pyramid_bl", "pyramid_bm", "pyramid_br"]],
    "ruin": [["ruin_tl", "ruin_tr"], ["ruin_bl", "ruin_br"]],
    "cactus": [["cactus_top"], ["cactus_bottom"]],
    "palm": [["palm_tl", "palm_tm", "palm_tr"], ["palm_ml", "palm_trunk_top", "palm_mr"], [None, "palm_trunk", None]],
    "dune": [["dune_left", "dune_mid", "dune_right"]],
    "pine": [["pine_top"], ["pine_mid"], ["pine_trunk"]],
    "drift": [["drift_left", "drift_mid", "drift_right"]],
    "icicle": [["icicle"]],
    "castle": [
        [None, None, "castle_flag", None, None],
        ["castle_top", "castle_top", "castle_top", "castle_top", "castle_top"],
        ["castle_brick", "castle_window", "castle_brick", "castle_window", "castle_brick"],
        ["castle_brick", "castle_brick", "castle_banner", "castle_brick", "castle_brick"],
        ["castle_brick", "castle_brick", "castle_door_top", "castle_brick", "castle_brick"],
        ["castle_brick", "castle_brick", "castle_door", "castle_brick", "castle_brick"],
    ],
}

# The night forest's pictures (levels 61-80).
STAMPS.update({
    "deadtree": [
        ["deadtree_tl", "deadtree_tm", "deadtree_tr"],
        ["deadtree_ml", "deadtree_trunk_top", "deadtree_mr"],
        [None, "deadtree_trunk", None],
    ],
    "snag": [["snag_top"], ["snag_bottom"]],
    "lantern": [["lantern_top"], ["lantern_post"]],
    "grave": [["grave"]],
    "cross": [["grave_cross"]],
    "ironfence": [["iron_fence"]],
    "toadstool": [["mushroom_red"]],
    "glowshroom": [["mushroom_glow"]],
})

SOLIDS = {"ground", "sand", "snow", "hard", "sandstone", "ice", "pipe", "cave", "cloud", "castle"}
# The night forest's solids: mossy ground over dark earth, dark stone blocks.
FOREST_SOLIDS = ("moss", "darkstone")
SOLIDS |= set(FOREST_SOLIDS)
BONUS_WORDS = {"coin", "mush", "star", "diamond", "baloon"}
AREA_KINDS = {"under", "cloud", "water"}
ENEMY_KINDS = {
    "cactus", "snowman", "worm", "snail", "turtle", "frog", "hedgehog", "spider", "bird", "vbird",
    "bee", "chain", "chain2", "fireball", "saw", "ffish", "fblock", "sea_bomb", "sea_fish",
    "octopus", "crab", "skeleton",
}
# The zig-zag platform's track is this wide (its platform 3 more).
ZIGZAG_TRACK = 4
# The castle's door is drawn this far right of the pole (the hero walks 14.6 from the pole).
CASTLE_OFFSET = 12

# Object layers in the builder's order.
OBJECT_LAYERS = [
    "physics", "enemies_obstacles", "player", "enemies", "bonus_blocks", "hidden_blocks",
    "destroyable_blocks", "stand_destroy_blocks", "coins", "trampoline", "trap", "checkpoint",
    "hidden_bonus_level", "finish", "platform_motor_big", "platform_zigzag", "platform_gravity",
    "platform_vertical", "platform_horizontal",
]


class SourceError(Exception):
    pass


def read_tile_names(tsx_path):
    """Tile names of the tileset in id order, from its "name" properties."""
    import xml.etree.ElementTree as ET

    root = ET.parse(tsx_path).getroot()
    names = {}
    for tile in root.findall("tile"):
        for prop in tile.iter("property"):
            if prop.get("name") == "name":
                names[int(tile.get("id"))] = prop.get("value")
    count = int(root.get("tilecount"))
    return [names.get(i, "") for i in range(count)]


class Level:
    def __init__(self, path):
        self.path = path
        self.props = {}
        self.legend = dict(LEGEND)
        self.area = None
        self.water = None  # first row of the bonus area's water, from the header
        self.blocks = []  # list of (first source line, rows)
        self.parse(path)
        self.grid = self.join_blocks()
        self.width = len(self.grid[0])

    def warn(self, msg):
        print(f"levelgen: warning: {msg}", file=sys.stderr)

    def fail(self, line, msg):
        raise SourceError(f"{self.path}:{line}: {msg}")

    def parse(self, path):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        i = 0
        while i < len(lines):
            raw = lines[i]
            n = i + 1
            i += 1
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            word, _, rest = text.partition(" ")
            rest = rest.strip()
            if word == "legend":
                while True:
                    if i >= len(lines):
                        self.fail(n, "legend without end")
                    entry = lines[i].rstrip()
                    i += 1
                    if entry.strip() == "end":
                        break
                    if not entry.strip():
                        continue
                    char, things = entry[0], entry[1:].split()
                    if not things:
                        self.fail(i, f"legend entry '{char}' has no things")
                    for thing in things:
                        self.check_thing(i, thing)
                    self.legend[char] = things
            elif word == "grid":
                rows = []
                while True:
                    if i >= len(lines):
                        self.fail(n, "grid without end")
                    row = lines[i].rstrip("\n")
                    i += 1
                    if row.strip() == "end":
                        break
                    rows.append(row)
                if len(rows) != ROWS:
                    self.fail(n, f"a grid block has {ROWS} rows, this one {len(rows)}")
                width = max(len(r) for r in rows)
                self.blocks.append((n, [r.ljust(width, ".") for r in rows]))
            elif word == "title":
                self.props["title"] = rest
            elif word == "property":
                key, _, value = rest.partition(" ")
                self.props[key] = value.strip()
            elif word == "bonus":
                if rest not in AREA_KINDS:
                    self.fail(n, f"bonus area kind '{rest}' (one of {', '.join(sorted(AREA_KINDS))})")
                self.area = rest
            elif word == "water":
                if not rest.isdigit() or not 0 <= int(rest) < ROWS:
                    self.fail(n, f"water takes the row of the water's surface (0-{ROWS - 1})")
                self.water = int(rest)
            else:
                self.fail(n, f"unknown header word '{word}'")
        if not self.blocks:
            self.fail(len(lines), "no grid")

    def check_thing(self, line, thing):
        kind, _, arg = thing.partition(":")
        if kind in SOLIDS or kind in (
            "start", "finish", "finish_nocastle", "checkpoint", "trampoline", "marker", "trap",
            "vplatform", "area", "enter", "exit", "spawn", "fall", "clouds_enter", "clouds_finish",
            "clouds_exit", "crumble", "coin", "gplatform", "zplatform", "wheel",
            "fplatform", "zigzag",
        ):
            if arg:
                self.fail(line, f"'{kind}' takes no argument")
        elif kind in ("bonus", "hidden"):
            if arg not in BONUS_WORDS:
                self.fail(line, f"'{thing}': the bonus is one of {', '.join(sorted(BONUS_WORDS))}")
        elif kind == "brick":
            if arg and arg not in BONUS_WORDS:
                self.fail(line, f"'{thing}': the bonus is one of {', '.join(sorted(BONUS_WORDS))}")
        elif kind == "enemy":
            name = arg.split("/")[0]
            if name not in ENEMY_KINDS:
                self.fail(line, f"unknown enemy kind '{name}'")
        elif kind == "hplatform":
            if not arg.isdigit():
                self.fail(line, f"'{thing}': the distance is a whole number of tiles")
        elif kind == "stamp":
            if arg not in STAMPS:
                self.fail(line, f"unknown stamp '{arg}' (one of {', '.join(sorted(STAMPS))})")
        elif kind == "tile":
            if not arg:
                self.fail(line, "'tile' needs a tile name")
        else:
            self.fail(line, f"unknown thing '{thing}'")

    def join_blocks(self):
        grid = ["" for _ in range(ROWS)]
        for _, rows in self.blocks:
            for r in range(ROWS):
                grid[r] += rows[r]
        return grid

    def where(self, col, row):
        """Source line and column of a map cell, for messages."""
        start = 0
        for line, rows in self.blocks:
            w = len(rows[0])
            if col < start + w:
                return f"{self.path}:{line + 1 + row}: column {col} (block column {col - start}), row {row}"
            start += w
        return f"{self.path}: column {col}, row {row}"

    def things_at(self, col, row):
        ch = self.grid[row][col]
        if ch not in self.legend:
            raise SourceError(f"{self.where(col, row)}: '{ch}' is not in the legend")
        return self.legend[ch]


def runs(cells):
    """Rectangles (x, y, w, h) covering a set of cells, top row first: each run of a row not yet
    covered reaches down as far as the cells under the whole run are there too. Ground two rows
    deep with the same gaps is one rectangle per piece of ground, as walkers need (they turn at
    the top corners of every rectangle)."""
    left = set(cells)
    rects = []
    for y in sorted({c[1] for c in cells}):
        xs = sorted(x for (x, yy) in left if yy == y)
        row_runs = []
        for x in xs:
            if row_runs and row_runs[-1][1] == x - 1:
                row_runs[-1][1] = x
            else:
                row_runs.append([x, x])
        for (x0, x1) in row_runs:
            h = 1
            while all((x, y + h) in left for x in range(x0, x1 + 1)):
                h += 1
            for yy in range(y, y + h):
                for x in range(x0, x1 + 1):
                    left.discard((x, yy))
            rects.append((x0, y, x1 - x0 + 1, h))
    return sorted(rects, key=lambda r: (r[1], r[0]))


# The solid kinds drawn as plain tiles, in drawing order: (kind, its top tile or None, its tile).
SOLID_TILES = [
    ("ground", "ground_top", "ground"),
    ("sand", "sand_top", "sand"),
    ("sandstone", None, "sandstone"),
    ("snow", "snow_top", "snow"),
    ("ice", None, "ice_block"),
    ("hard", None, "block_hard"),
    ("cave", None, "cave_brick"),
    ("moss", "moss_top", "dark_earth"),
    ("darkstone", None, "dark_stone"),
    ("castle", "castle_top", "castle_brick"),
]


def build(level, tile_names):
    gid = {name: i + 1 for i, name in enumerate(tile_names) if name}
    W = level.width
    scenery = [[0] * W for _ in range(ROWS)]
    ground = [[0] * W for _ in range(ROWS)]
    solids = {k: set() for k in SOLIDS}
    objects = {name: [] for name in OBJECT_LAYERS}
    marks = {}  # kind -> list of (col, row, arg)
    stamps = []

    def tile(name, col, row):
        if name not in gid:
            raise SourceError(f"{level.where(col, row)}: the tileset has no tile '{name}'")
        return gid[name]

    for row in range(ROWS):
        for col in range(W):
            for thing in level.things_at(col, row):
                kind, _, arg = thing.partition(":")
                if kind in SOLIDS:
                    solids[kind].add((col, row))
                elif kind == "stamp":
                    stamps.append((arg, col, row))
                elif kind == "tile":
                    scenery[row][col] = tile(arg, col, row)
                else:
                    marks.setdefault(kind, []).append((col, row, arg))

    def solid_at(kind, col, row):
        return (col, row) in solids[kind]

    # Solid tiles: each kind's tile, and for the kinds with a surface its top where nothing of the
    # kind lies above.
    for kind, top_tile, body_tile in SOLID_TILES:
        for (col, row) in solids[kind]:
            top = top_tile and (row == 0 or not solid_at(kind, col, row - 1))
            ground[row][col] = tile(top_tile if top else body_tile, col, row)
    for (col, row) in solids["cloud"]:
        left = solid_at("cloud", col - 1, row)
        right = solid_at("cloud", col + 1, row)
        name = "cloud_mid" if left and right else "cloud_left" if right else "cloud_right" if left else "cloud_mid"
        ground[row][col] = tile(name, col, row)
    for (x, y, w, h) in runs(solids["pipe"]):
        if w % 2:
            raise SourceError(f"{level.where(x, y)}: a pipe is 2 columns wide (or a row of pipes, each 2)")
    for (col, row) in solids["pipe"]:
        start = col
        while solid_at("pipe", start - 1, row):
            start -= 1
        side = "left" if (col - start) % 2 == 0 else "right"
        top = row == 0 or not solid_at("pipe", col, row - 1)
        ground[row][col] = tile(f"pipe_top_{side}" if top else f"pipe_{side}", col, row)

    # Physics: one rectangle per run of each solid kind; pipes one per pipe.
    rects = []
    for kind in ("ground", "sand", "snow", "hard", "sandstone", "ice", "cave", "cloud", "castle"):
        rects += runs(solids[kind])
    for kind in FOREST_SOLIDS:
        rects += runs(solids[kind])
    for (x, y, w, h) in runs(solids["pipe"]):
        for px in range(x, x + w, 2):
            rects.append((px, y, 2, h))
    rects.sort(key=lambda r: (r[1], r[0]))
    every_solid = set().union(*solids.values())
    for (x, y, w, h) in rects:
        objects["physics"].append((x, y, w, h, {}))
        # A turn-around point inside the middle of a walkable surface turns walkers there (the top
        # row is a ceiling: nothing walks above the view).
        def surface(cx, cy):
            return cy > 0 and (cx, cy) in every_solid and (cx, cy - 1) not in every_solid

        for cx in (x - 1, x + w):
            if surface(cx, y - 1) and surface(cx - 1, y - 1) and surface(cx + 1, y - 1):
                level.warn(f"{level.where(cx, y - 1)}: a walkers' turn-around point of the solid piece at column {x}, row {y} lies in this solid cell")

    def cells(kind):
        return marks.get(kind, [])

    def one(kind, name):
        found = cells(kind)
        if len(found) > 1:
            c, r, _ = found[1]
            raise SourceError(f"{level.where(c, r)}: more than one {name}")
        return found[0] if found else None

    # Two-tall objects are marked on their lower cell.
    def tall(kind):
        out = []
        for (c, r, a) in cells(kind):
            if r == 0:
                raise SourceError(f"{level.where(c, r)}: {kind} needs the cell above it")
            out.append((c, r - 1, 1, 2, {}))
        return out

    start = one("start", "hero start")
    if not start:
        raise SourceError(f"{level.path}: no hero start ('start')")
    objects["player"].append((start[0], start[1], 1, 1, {}))
    for (c, r, _) in cells("marker"):
        objects["enemies_obstacles"].append((c, r, 1, 1, {}))
    for (c, r, a) in cells("enemy"):
        kind, _, boss = a.partition("/")
        props = {"1": kind}
        if boss:
            props["2"] = boss
        objects["enemies"].append((c, r, 1, 1, props))
    for (c, r, a) in cells("bonus"):
        objects["bonus_blocks"].append((c, r, 1, 1, {"1": a}))
    for (c, r, a) in cells("hidden"):
        objects["hidden_blocks"].append((c, r, 1, 1, {"1": a}))
    for (c, r, a) in cells("brick"):
        props = {"1": level.props.get("bricks", "0")}
        if a:
            props["2"] = a
        objects["destroyable_blocks"].append((c, r, 1, 1, props))
    for (c, r, _) in cells("crumble"):
        objects["stand_destroy_blocks"].append((c, r, 1, 1, {}))
    for (c, r, _) in cells("coin"):
        objects["coins"].append((c, r, 1, 1, {}))
    objects["trampoline"] += tall("trampoline")
    for (x, y, w, h) in runs({(c, r) for (c, r, _) in cells("trap")}):
        objects["trap"].append((x, y, w, h, {}))
    objects["checkpoint"] += tall("checkpoint")

    # Bonus area.
    area = one("area", "bonus area start")
    locators = []
    if area and not level.area:
        raise SourceError(f"{level.where(area[0], area[1])}: the bonus area needs 'bonus under|cloud|water' in the header")
    if level.area and not area:
        raise SourceError(f"{level.path}: 'bonus {level.area}' but no area start in the grid")
    if area:
        locators.append((area[0], area[1], 1, 1, {"1": "isHiddenBonus", "2": level.area}))
    for kind in ("enter", "fall", "clouds_enter", "exit", "spawn", "clouds_finish"):
        for (c, r, _) in cells(kind):
            # The return point is the pipe's top: its mark sits in the cell above the pipe, like
            # the mouths', and the locator's corner is that cell's bottom-left.
            locators.append((c, r + 1 if kind == "spawn" else r, 1, 1, {"1": kind}))
    for (x, y, w, h) in runs({(c, r) for (c, r, _) in cells("clouds_exit")}):
        locators.append((x, y, w, h, {"1": "clouds_exit"}))
    objects["hidden_bonus_level"] = locators

    for kind in ("finish", "finish_nocastle"):
        for (c, r, _) in cells(kind):
            objects["finish"].append((c, r, 1, 1, {}))
            if kind == "finish":
                stamps.append(("castle", c + CASTLE_OFFSET, r))
    objects["finish"].sort(key=lambda o: o[0])

    # A run of falling-platform marks is one platform per 2 cells (a falling platform is 2 wide), of
    # zig-zag marks one per 3; a wheel is one mark at its hub.
    for kind, layer, width in (("gplatform", "platform_gravity", 2), ("zplatform", "platform_zigzag", 3)):
        rows = {}
        for (c, r, _) in cells(kind):
            rows.setdefault(r, set()).add(c)
        for r, cols in sorted(rows.items()):
            for (x, y, w, h) in runs({(c, r) for c in cols}):
                for px in range(x, x + w, width):
                    objects[layer].append((px, r, 1, 1, {}))
    for (c, r, _) in cells("wheel"):
        objects["platform_motor_big"].append((c, r, 1, 1, {}))
    for (c, r, _) in cells("vplatform"):
        objects["platform_vertical"].append((c, r, 1, 1, {}))
    # The built-in marks: `=` is one falling platform per mark; `/` a zig-zag platform placed at the
    # middle of its 4-tile track, the mark being the track's left end, where the platform starts.
    for (c, r, _) in cells("fplatform"):
        objects["platform_gravity"].append((c, r, 1, 1, {}))
    for (c, r, _) in cells("zigzag"):
        objects["platform_zigzag"].append((c + ZIGZAG_TRACK // 2, r, 1, 1, {}))
    # A run of platform cells is one platform per 3 cells (a platform is 3 wide).
    plats = {}
    for (c, r, a) in cells("hplatform"):
        plats.setdefault((r, a), set()).add(c)
    for (r, a), cols in sorted(plats.items()):
        for (x, y, w, h) in runs({(c, r) for c in cols}):
            for px in range(x, x + w, 3):
                objects["platform_horizontal"].append((px, r, 1, 1, {"1": a}))
    objects["platform_horizontal"].sort(key=lambda o: (o[1], o[0]))

    # The water of a bonus area: from its surface row down, every cell of the area that holds
    # no solid shows water (its surface on the first row), behind whatever is in it.
    if level.water is not None:
        if not area:
            raise SourceError(f"{level.path}: 'water' needs a bonus area ('area' in the grid)")
        for col in range(area[0], W):
            for row in range(level.water, ROWS):
                if not any((col, row) in solids[k] for k in solids):
                    scenery[row][col] = tile("water_top" if row == level.water else "water", col, row)

    # Scenery stamps: drawn behind, anchored at the bottom-left cell.
    for (name, col, row) in stamps:
        pic = STAMPS[name]
        top = row - len(pic) + 1
        for dy, line in enumerate(pic):
            for dx, tname in enumerate(line):
                x, y = col + dx, top + dy
                if tname and 0 <= x < W and 0 <= y < ROWS:
                    scenery[y][x] = tile(tname, col, row)

    return scenery, ground, objects


def tmx_text(level, scenery, ground, objects):
    W = level.width
    layers = [("scenery", scenery), ("ground", ground)]
    used = [name for name in OBJECT_LAYERS if objects[name]]
    n_objects = sum(len(objects[n]) for n in used)
    out = []
    out.append('<?xml version="1.0" encoding="UTF-8"?>')
    out.append(
        f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{W}" height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
        f'nextlayerid="{len(layers) + len(used) + 1}" nextobjectid="{n_objects + 1}">'
    )
    if level.props:
        out.append(" <properties>")
        for k, v in level.props.items():
            out.append(f"  <property name={quoteattr(k)} value={quoteattr(v)}/>")
        out.append(" </properties>")
    out.append(f' <tileset firstgid="1" source="{TILESET_SOURCE}"/>')
    layer_id = 1
    for name, data in layers:
        out.append(f' <layer id="{layer_id}" name="{name}" width="{W}" height="{ROWS}">')
        out.append('  <data encoding="csv">')
        lines = [",".join(str(v) for v in row) for row in data]
        out.append(",\n".join(lines))
        out.append("</data>")
        out.append(" </layer>")
        layer_id += 1
    obj_id = 1
    for name in used:
        out.append(f' <objectgroup id="{layer_id}" name="{name}">')
        layer_id += 1
        for (x, y, w, h, props) in objects[name]:
            head = f'  <object id="{obj_id}" x="{x * TILE}" y="{y * TILE}" width="{w * TILE}" height="{h * TILE}"'
            obj_id += 1
            if not props:
                out.append(head + "/>")
                continue
            out.append(head + ">")
            out.append("   <properties>")
            for k, v in props.items():
                out.append(f"    <property name={quoteattr(k)} value={quoteattr(v)}/>")
            out.append("   </properties>")
            out.append("  </object>")
        out.append(" </objectgroup>")
    out.append("</map>")
    return "\n".join(out) + "\n"


def default_tsx(maps_dir):
    return os.path.normpath(os.path.join(maps_dir, TILESET_SOURCE))


def map_for(source, maps_dir):
    base = os.path.splitext(os.path.basename(source))[0]
    return os.path.join(maps_dir, base + ".tmx")


def generate(source, tile_names):
    level = Level(source)
    return tmx_text(level, *build(level, tile_names))


def main(argv):
    ap = argparse.ArgumentParser(description="Writes Tiled maps from level sources.")
    ap.add_argument("source", nargs="?", help="a level source (assets/Maps/src/levelN.txt)")
    ap.add_argument("-o", "--output", help="the map to write (default: MAPS/levelN.tmx)")
    ap.add_argument("--maps", help="the maps folder (default: the source's parent folder, or assets/Maps)")
    ap.add_argument("--tileset", help="the tileset (.tsx) whose tile names the legend uses")
    ap.add_argument("--all", action="store_true", help="write every map that has a source in MAPS/src")
    ap.add_argument("--check", action="store_true", help="write nothing; fail when a map differs from its source")
    ap.add_argument("--legend", action="store_true", help="print the built-in legend and stamps")
    args = ap.parse_args(argv)

    if args.legend:
        for ch, things in LEGEND.items():
            if things:
                print(f"{ch}  {' '.join(things)}")
        for name, pic in STAMPS.items():
            print(f"stamp {name}: {len(pic[0])} x {len(pic)}")
        return 0

    here = os.path.dirname(os.path.abspath(__file__))
    default_maps = os.path.normpath(os.path.join(here, "..", "..", "assets", "Maps"))
    if args.source and not args.maps:
        maps_dir = os.path.dirname(os.path.dirname(os.path.abspath(args.source)))
    else:
        maps_dir = args.maps or default_maps
    tile_names = read_tile_names(args.tileset or default_tsx(maps_dir))

    if args.source:
        sources = [args.source]
    elif args.all or args.check:
        src_dir = os.path.join(maps_dir, "src")
        sources = sorted(
            os.path.join(src_dir, f) for f in os.listdir(src_dir) if f.endswith(".txt")
        ) if os.path.isdir(src_dir) else []
    else:
        ap.print_usage(sys.stderr)
        return 2

    failures = 0
    for source in sources:
        target = args.output if (args.output and args.source) else map_for(source, maps_dir)
        try:
            text = generate(source, tile_names)
        except SourceError as e:
            print(f"levelgen: {e}", file=sys.stderr)
            failures += 1
            continue
        if args.check:
            try:
                with open(target, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"levelgen: {target} differs from {source} (run tools/levelgen/levelgen.py --all)", file=sys.stderr)
                failures += 1
        else:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"levelgen: wrote {target}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
