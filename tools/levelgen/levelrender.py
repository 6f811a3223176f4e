#!/usr/bin/env python3
"""levelrender: draws a whole level map as one PNG, to look at a level before playing it.

    levelrender.py MAP.tmx OUT.png [--strip COLUMNS]

The tile layers are drawn with the tileset's picture; the objects the builder makes are drawn as
marks: blocks, bricks and crumbling blocks with their tiles, coins as gold discs, enemies as red
discs, hidden blocks and bonus-area locators as outlines (white and green), trampolines magenta,
checkpoints blue, platforms brown bars, traps orange outlines, the pole a white line. With
--strip the level is cut into strips of that many columns, stacked top to bottom, so that a long
level fits on a screen.
"""

import argparse
import os
import re
import struct
import sys
import zlib

TILE = 16
ROWS = 14
SKY = (150, 200, 240, 255)


def read_png(path):
    """RGBA rows of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, chunk = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures")
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    bpp = 4 if colour == 6 else 3
    stride = w * bpp
    prev = bytearray(stride)
    rows, i = [], 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append([tuple(line[x * bpp:x * bpp + bpp]) + ((255,) if bpp == 3 else ()) for x in range(w)])
    return w, h, rows


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def render(tmx_path):
    text = open(tmx_path, encoding="utf-8").read()
    width = int(re.search(r"<map [^>]* width=\"(\d+)\"", text).group(1))
    tsx_rel = re.search(r"<tileset [^>]*source=\"([^\"]+)\"", text).group(1)
    tsx_path = os.path.normpath(os.path.join(os.path.dirname(tmx_path), tsx_rel))
    tsx = open(tsx_path, encoding="utf-8").read()
    columns = int(re.search(r"columns=\"(\d+)\"", tsx).group(1))
    image = re.search(r"<image source=\"([^\"]+)\"", tsx).group(1)
    _, _, sheet = read_png(os.path.join(os.path.dirname(tsx_path), image))
    gid = {name: int(i) + 1 for i, name in re.findall(
        r"<tile id=\"(\d+)\">\s*<properties>\s*<property name=\"name\" value=\"([^\"]+)\"", tsx)}

    img = [[SKY] * (width * TILE) for _ in range(ROWS * TILE)]

    def put(x, y, colour):
        if 0 <= y < ROWS * TILE and 0 <= x < width * TILE:
            img[y][x] = colour

    def tile(g, col, row):
        sx, sy = ((g - 1) % columns) * TILE, ((g - 1) // columns) * TILE
        for y in range(TILE):
            for x in range(TILE):
                px = sheet[sy + y][sx + x]
                if px[3]:
                    put(col * TILE + x, row * TILE + y, px)

    for m in re.finditer(r"<layer [^>]*>\s*<data encoding=\"csv\">(.*?)</data>", text, re.S):
        for i, v in enumerate(int(s) for s in m.group(1).replace("\n", "").split(",") if s.strip()):
            if v:
                tile(v, i % width, i // width)

    as_tile = {"bonus_blocks": "bonus0", "destroyable_blocks": "brick", "stand_destroy_blocks": "crumble"}
    fill = {"coins": (250, 210, 40, 255), "enemies": (220, 40, 40, 255), "trampoline": (255, 0, 255, 255),
            "checkpoint": (0, 120, 255, 255)}
    outline = {"hidden_blocks": (255, 255, 255, 255), "hidden_bonus_level": (0, 200, 0, 255),
               "trap": (255, 120, 0, 255), "enemies_obstacles": (0, 0, 0, 255)}
    for m in re.finditer(r"<objectgroup [^>]*name=\"(\w+)\">(.*?)</objectgroup>", text, re.S):
        layer = m.group(1)
        for o in re.finditer(r"<object [^>]*x=\"(\d+)\" y=\"(\d+)\" width=\"(\d+)\" height=\"(\d+)\"", m.group(2)):
            x, y, w, h = map(int, o.groups())
            if layer in as_tile and as_tile[layer] in gid:
                tile(gid[as_tile[layer]], x // TILE, y // TILE)
            elif layer in fill:
                r2 = 30 if layer == "coins" else 40
                for yy in range(y, y + h):
                    for xx in range(x, x + w):
                        if layer in ("trampoline", "checkpoint") or (xx - x - 8) ** 2 + (yy - y - 9) ** 2 <= r2:
                            put(xx, yy, fill[layer])
            elif layer in outline:
                for yy in range(y, y + h):
                    for xx in range(x, x + w):
                        if yy in (y, y + h - 1) or xx in (x, x + w - 1):
                            put(xx, yy, outline[layer])
            elif layer == "finish":
                for yy in range(int(TILE * (7 - 4.5)), ROWS * TILE):
                    put(x + 7, yy, (255, 255, 255, 255))
                    put(x + 8, yy, (255, 255, 255, 255))
            elif layer.startswith("platform"):
                for yy in range(y, y + 8):
                    for xx in range(x, x + 3 * TILE):
                        put(xx, yy, (120, 60, 20, 255))
    return width, img


def main(argv):
    ap = argparse.ArgumentParser(description="Draws a whole level map as one PNG.")
    ap.add_argument("map")
    ap.add_argument("out")
    ap.add_argument("--strip", type=int, default=0, help="cut into strips of this many columns")
    args = ap.parse_args(argv)
    try:
        width, img = render(args.map)
    except (OSError, ValueError, AttributeError) as e:
        print(f"levelrender: {args.map}: {e}", file=sys.stderr)
        return 1
    if args.strip and args.strip < width:
        px = args.strip * TILE
        rows = []
        for start in range(0, width * TILE, px):
            for line in img:
                part = line[start:start + px]
                rows.append(part + [(40, 40, 40, 255)] * (px - len(part)))
            rows += [[(0, 0, 0, 255)] * px for _ in range(4)]
        img = rows
    write_png(args.out, img)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
