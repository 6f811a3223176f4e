#!/usr/bin/env python3
"""Writes assets/art/backgrounds.art: the level backgrounds, two layers per place.

Each picture is 208 x 112 art pixels, drawn at twice that size (26 x 14 world units). Every shape
that crosses the left or right edge is drawn again one width over, so a picture tiles side by side
without a seam. Run it and then artbake:  python3 tools/artgen/backgrounds.py && artbake assets/art/backgrounds.art
"""
import math
import os

W, H = 208, 112

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=?~^<>!:;,_/|[]{}()"
palette = {}  # char -> hex; each place gets its own palette block
chars = iter(CHARS)


def new_palette():
    global palette, chars
    palette = {}
    chars = iter(CHARS)


def col(hexv):
    hexv = hexv.lower()
    for k, v in palette.items():
        if v == hexv:
            return k
    k = next(chars)
    palette[k] = hexv
    return k


class Pic:
    def __init__(self, name):
        self.name = name
        self.lines = []

    def emit(self, cmd, x0, x1):
        """Adds the command, and copies one width over when it crosses an edge."""
        self.lines.append(cmd(0))
        if x0 < 0:
            self.lines.append(cmd(W))
        if x1 > W:
            self.lines.append(cmd(-W))

    def rect(self, x, y, w, h, c):
        c = col(c)
        self.emit(lambda d: f"rect {x + d} {y} {w} {h} {c}", x, x + w)

    def band(self, y, h, c):
        self.lines.append(f"rect 0 {y} {W} {h} {col(c)}")

    def disc(self, x, y, r, c):
        c = col(c)
        self.emit(lambda d: f"disc {x + d:g} {y:g} {r:g} {c}", x - r, x + r)

    def oval(self, x, y, rx, ry, c):
        c = col(c)
        self.emit(lambda d: f"oval {x + d:g} {y:g} {rx:g} {ry:g} {c}", x - rx, x + rx)

    def poly(self, pts, c):
        c = col(c)
        xs = [p[0] for p in pts]
        self.emit(lambda d: "poly " + c + " " + " ".join(f"{px + d:g} {py:g}" for px, py in pts), min(xs), max(xs))

    def ridge(self, base, parts, c, bottom=H, step=4):
        """A silhouette whose top is a sum of sines with whole periods over the width."""
        pts = []
        for x in range(0, W + 1, step):
            y = base
            for amp, k, ph in parts:
                y -= amp * math.sin(2 * math.pi * k * x / W + ph)
            pts.append((x, round(y, 1)))
        pts += [(W, bottom), (0, bottom)]
        self.lines.append("poly " + col(c) + " " + " ".join(f"{px:g} {py:g}" for px, py in pts))

    def sky(self, colours, top=0, bottom=H):
        h = (bottom - top) / len(colours)
        for i, c in enumerate(colours):
            y0 = round(top + i * h)
            y1 = round(top + (i + 1) * h)
            self.band(y0, y1 - y0, c)

    def text(self):
        return [f"sprite {self.name} {W} {H}"] + self.lines + ["end", ""]


def cloud(p, x, y, s, c="ffffff", shade="dcecff"):
    p.oval(x, y + 2 * s, 12 * s, 4 * s, shade)
    p.disc(x - 6 * s, y, 5 * s, c)
    p.disc(x + 1 * s, y - 3 * s, 7 * s, c)
    p.disc(x + 8 * s, y, 5 * s, c)
    p.oval(x + 1, y + 2 * s, 12 * s, 3.5 * s, c)


def pine(p, x, base, h, c, snow=None, trunk="5a3a22"):
    p.rect(x - 1, base - 3, 3, 3, trunk)
    for i in range(3):
        w = h * (0.55 - 0.13 * i)
        top = base - 3 - h * (0.35 + 0.3 * i)
        bot = base - 3 - h * (0.3 * i)
        p.poly([(x + 0.5, top), (x + 0.5 + w, bot), (x + 0.5 - w, bot)], c)
        if snow:
            p.poly([(x + 0.5, top), (x + 0.5 + w * 0.35, top + (bot - top) * 0.35),
                    (x + 0.5 - w * 0.35, top + (bot - top) * 0.35)], snow)


def world1():
    far = Pic("world1_far")
    far.sky(["58a6f0", "6cb3f3", "80c0f6", "95ccf8", "abd8fa", "c2e3fb"])
    far.disc(170, 20, 9, "fff6c8")
    far.ridge(78, [(10, 2, 0.4), (6, 5, 1.3)], "8cb4d2")
    for x in (22, 74, 126, 178):
        far.poly([(x - 10, 70), (x, 56), (x + 10, 70)], "8cb4d2")
        far.poly([(x - 4, 62), (x, 56), (x + 4, 62)], "f2f7fb")
    far.ridge(90, [(6, 3, 2.1), (3, 7, 0.2)], "6f9fc0")
    for x, y, s in ((30, 22, 1.0), (96, 34, 0.8), (150, 16, 1.2), (200, 38, 0.7)):
        cloud(far, x, y, s)
    near = Pic("world1_near")
    near.ridge(80, [(7, 2, 0.9), (4, 4, 2.0)], "58b84e")
    near.ridge(86, [(6, 3, 0.1), (3, 6, 1.1)], "3e9a3a")
    near.ridge(96, [(4, 4, 1.7), (2, 8, 0.4)], "2f7f2f")
    for x in range(8, W, 26):
        near.disc(x, 90 + (x % 3), 5, "26702a")
        near.disc(x + 5, 88 + (x % 2), 6, "2f8a33")
        near.disc(x + 3, 86, 3, "52b653")
    for x in range(4, W, 13):
        near.rect(x, 104 + (x % 4), 1, 1, "ffe066")
        near.rect(x + 6, 106 - (x % 3), 1, 1, "ffffff")
    return far, near


def world2():
    far = Pic("world2_far")
    far.sky(["e8625a", "f0775c", "f58c60", "f9a266", "fcb872", "fdcd86", "fee0a4"])
    far.disc(104, 60, 16, "fff0b0")
    far.disc(104, 60, 12, "fff8d6")
    for x, w, h in ((20, 30, 26), (70, 22, 18), (140, 36, 30), (190, 24, 20)):
        far.rect(x - w // 2, 88 - h, w, h + 30, "a94f64")
        far.rect(x - w // 2 - 3, 88 - h, w + 6, 3, "8e3f57")
        far.rect(x - w // 2, 88 - h + 3, 3, h + 27, "c06a70")
    far.ridge(96, [(4, 2, 0.3), (2, 5, 1.0)], "b35f52")
    near = Pic("world2_near")
    near.ridge(88, [(6, 2, 1.4), (3, 5, 0.6)], "e8b061")
    near.ridge(98, [(5, 3, 0.2), (2, 7, 2.2)], "cf9447")
    for x in (18, 70, 122, 174):
        near.rect(x, 74, 5, 26, "3f7d36")
        near.rect(x + 1, 74, 2, 26, "5aa24a")
        near.rect(x - 6, 82, 6, 3, "3f7d36")
        near.rect(x - 6, 76, 3, 8, "3f7d36")
        near.rect(x + 5, 86, 6, 3, "3f7d36")
        near.rect(x + 8, 79, 3, 9, "3f7d36")
        near.disc(x + 2.5, 74, 2.5, "3f7d36")
        near.rect(x + 2, 72, 1, 1, "ff7aa2")
    for x in range(6, W, 17):
        near.rect(x, 103 + (x % 5), 2, 1, "b07a3a")
    return far, near


def world3():
    far = Pic("world3_far")
    far.sky(["8fb6d8", "a2c4e0", "b5d2e8", "c8e0f0", "dbecf6", "ecf5fb"])
    for x, y, s in ((40, 26, 0.9), (140, 18, 1.1)):
        cloud(far, x, y, s, "f6fbff", "dbe9f5")
    for x, h in ((16, 48), (60, 62), (104, 44), (150, 66), (196, 50)):
        far.poly([(x - h * 0.7, 96), (x, 96 - h), (x + h * 0.7, 96)], "8aa3c2")
        far.poly([(x - h * 0.7, 96), (x, 96 - h), (x - h * 0.1, 96)], "7a92b3")
        far.poly([(x - h * 0.22, 96 - h * 0.68), (x, 96 - h), (x + h * 0.22, 96 - h * 0.68)], "ffffff")
    far.ridge(98, [(3, 3, 0.7), (2, 6, 0.1)], "c3d6ea")
    near = Pic("world3_near")
    near.ridge(94, [(5, 2, 0.2), (3, 5, 1.5)], "e6f1fa")
    for x in range(6, W, 22):
        pine(near, x, 96 + (x % 4), 22 + (x % 9), "2c5a60", "f4faff")
    near.ridge(102, [(3, 3, 2.4), (2, 7, 0.9)], "ffffff")
    for x in range(3, W, 9):
        near.rect(x, 20 + (x * 7) % 60, 1, 1, "ffffff")
    return far, near


def world4():
    far = Pic("world4_far")
    far.sky(["120c32", "1a1342", "221a52", "2b2262", "352b70", "40357c"])
    far.disc(52, 24, 10, "f4efc4")
    far.disc(57, 21, 9, "1a1342")
    for i in range(40):
        x = (i * 53 + 11) % W
        y = (i * 29 + 5) % 70
        far.rect(x, y, 1, 1, "fff8d0" if i % 3 else "a8c8ff")
    far.ridge(82, [(9, 2, 1.1), (5, 5, 0.3)], "2a2458")
    far.ridge(92, [(6, 3, 2.6), (3, 7, 1.4)], "211c48")
    near = Pic("world4_near")
    for x in range(0, W, 13):
        h = 26 + (x * 7) % 20
        pine(near, x + 6, 100, h, "1b1a44" if (x // 13) % 2 else "15143a", trunk="100e2a")
    near.ridge(96, [(4, 2, 0.5), (2, 6, 1.8)], "100e2a")
    for x in range(10, W, 31):
        near.rect(x, 98, 2, 3, "d8d0b0")
        near.disc(x + 1, 97, 2.5, "b44cff")
        near.rect(x, 96, 1, 1, "f0c8ff")
    for x in range(5, W, 23):
        near.rect(x, 60 + (x % 20), 1, 1, "c8ff70")
    return far, near


def castle():
    far = Pic("castle_far")
    far.sky(["1c0a0e", "281015", "34151a", "42191d", "521f20", "662624"])
    for i in range(24):
        x = (i * 41 + 7) % W
        y = (i * 17 + 3) % 50
        far.rect(x, y, 1, 1, "8a3a2a")
    for x, w, h in ((30, 34, 40), (110, 48, 52), (180, 30, 36)):
        far.rect(x - w // 2, 100 - h, w, h + 12, "170a0c")
        for tx in (x - w // 2 - 4, x + w // 2 - 6):
            far.rect(tx, 100 - h - 16, 10, h + 28, "170a0c")
            far.poly([(tx - 2, 100 - h - 16), (tx + 5, 100 - h - 28), (tx + 12, 100 - h - 16)], "170a0c")
            far.rect(tx + 4, 100 - h - 8, 2, 3, "ffb347")
        for k in range(0, w - 2, 6):
            far.rect(x - w // 2 + k, 100 - h - 3, 3, 3, "170a0c")
        far.rect(x - 2, 100 - h + 10, 4, 5, "ff9a3a")
    far.ridge(104, [(2, 4, 0.2)], "2a0f10")
    near = Pic("castle_near")
    near.rect(0, 100, W, 12, "ff5a1f")
    near.ridge(102, [(1.5, 8, 0.0), (1, 13, 1.0)], "ff8a2a", bottom=106)
    for x in range(0, W, 52):
        near.rect(x + 4, 40, 18, 62, "5b4b4b")
        near.rect(x + 4, 40, 3, 62, "766464")
        near.rect(x + 19, 40, 3, 62, "433636")
        for y in range(44, 100, 8):
            near.rect(x + 4, y, 18, 1, "433636")
        near.rect(x + 1, 36, 24, 5, "433636")
        near.rect(x + 10, 56, 6, 8, "241a1a")
        near.rect(x + 11, 57, 4, 6, "ff8a2a")
    for x in range(34, W, 52):
        for cx in (x, x + 12):
            for y in range(0, 52, 4):
                near.rect(cx, y, 2, 3, "3a2e2e")
        near.rect(x - 2, 52, 18, 4, "3a2e2e")
        near.rect(x, 56, 14, 2, "241a1a")
    return far, near


def underground():
    far = Pic("underground_far")
    far.sky(["0e0a08", "15100c", "1c1510", "231b14", "2a2018", "30251c"])
    for x in range(0, W, 14):
        h = 10 + (x * 13) % 24
        far.poly([(x, 0), (x + 7, h), (x + 14, 0)], "3a2e26")
        far.poly([(x + 3, 112), (x + 9, 112 - h * 0.6), (x + 15, 112)], "3a2e26")
    for i in range(18):
        x = (i * 37 + 9) % W
        far.rect(x, 30 + (i * 23) % 50, 2, 1, "4a3a30")
    near = Pic("underground_near")
    for x in range(10, W, 50):
        near.rect(x, 0, 14, 112, "4b3a2f")
        near.rect(x, 0, 3, 112, "604b3d")
        near.rect(x + 11, 0, 3, 112, "3a2c23")
        for y in range(8, 112, 13):
            near.rect(x + 3, y, 8, 1, "3a2c23")
    for x, c, d in ((34, "58d0e4", "2f9ab0"), (86, "b277ff", "7a44c8"), (136, "58d0e4", "2f9ab0"), (186, "ffd25a", "c8962a")):
        near.poly([(x - 5, 106), (x - 2, 92), (x + 1, 106)], c)
        near.poly([(x, 106), (x + 3, 88), (x + 6, 106)], d)
        near.poly([(x + 4, 106), (x + 7, 96), (x + 10, 106)], c)
    near.ridge(106, [(2, 4, 0.4), (1, 9, 1.2)], "2a1f18")
    return far, near


def clouds():
    far = Pic("clouds_far")
    far.sky(["7fb4ff", "93c1ff", "a8cdff", "bcd9ff", "d0e5ff", "e4f0ff", "f4f9ff"])
    far.disc(40, 30, 14, "fffbe6")
    far.disc(40, 30, 10, "ffffff")
    for x, y, s in ((20, 60, 1.0), (80, 46, 1.4), (140, 66, 1.1), (190, 40, 0.9)):
        cloud(far, x, y, s, "ffffff", "e2eeff")
    near = Pic("clouds_near")
    near.ridge(92, [(6, 3, 0.4), (4, 7, 1.9)], "e4eeff")
    for x in range(0, W, 24):
        near.disc(x + 12, 94 + (x % 5), 14, "ffffff")
    near.ridge(104, [(3, 4, 1.1), (2, 9, 0.2)], "f6f9ff")
    for x in range(6, W, 24):
        near.disc(x + 4, 88 + (x % 7), 4, "ffffff")
        near.rect(x + 9, 99 + (x % 3), 6, 1, "d4e2fa")
    return far, near


def water():
    far = Pic("water_far")
    far.sky(["3aa6e0", "2b92d0", "1f80c0", "176eae", "115d9a", "0c4e86", "084072"])
    for x in range(0, W, 40):
        far.poly([(x, 0), (x + 10, 0), (x + 34, 112), (x + 18, 112)], "2f9ad6")
    for x in range(0, W, 8):
        far.rect(x, 2 + (x % 3), 5, 1, "a8e0ff")
    far.ridge(100, [(5, 2, 1.0), (3, 5, 0.2)], "0a3a66")
    for i in range(14):
        x = (i * 47 + 13) % W
        far.disc(x, 20 + (i * 31) % 70, 1.5, "8fd0ff")
    near = Pic("water_near")
    for x in range(4, W, 20):
        h = 20 + (x * 11) % 22
        for k in range(0, h, 4):
            off = 2 if (k // 4) % 2 else -1
            near.rect(x + off, 106 - k, 3, 4, "2e9e6a" if (x // 20) % 2 else "238558")
    for x, c in ((30, "ff7a8a"), (92, "ffa04d"), (150, "ff7a8a"), (196, "c77dff")):
        near.rect(x, 96, 3, 12, c)
        near.rect(x - 5, 100, 5, 2, c)
        near.rect(x - 5, 94, 2, 7, c)
        near.rect(x + 3, 98, 5, 2, c)
        near.rect(x + 6, 92, 2, 7, c)
    near.ridge(106, [(2, 3, 0.3), (1.5, 8, 1.5)], "c9b37a")
    for i in range(10):
        x = (i * 61 + 17) % W
        near.lines.append(f"ring {x} {30 + (i * 19) % 60} 2.5 1 {col('cfefff')}")
    return far, near


def main():
    out = ["# Level backgrounds: a near (layer 1) and a far (layer 2) picture for each world, the castle",
           "# levels and the three bonus areas. Made by tools/artgen/backgrounds.py; every shape that",
           "# crosses an edge is drawn again one width over, so each picture tiles without a seam.",
           "# Each place has its own palette block; a block's characters hold until the next one.",
           "sheet backgrounds", "kind sprites", "width 1024", "padding 0", "pivot 0.5 0.5", ""]
    for f in (world1, world2, world3, world4, castle, underground, clouds, water):
        new_palette()
        far, near = f()
        out += ["palette", ". 00000000"] + [f"{k} {v}" for k, v in palette.items()] + ["end", ""]
        out += near.text() + far.text()
    path = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "backgrounds.art")
    with open(path, "w") as f:
        f.write("\n".join(out))


main()
