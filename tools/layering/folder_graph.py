#!/usr/bin/env python3
"""Prints which game folder includes which (from `#include "game/<folder>/..."` lines).

usage: folder_graph.py [ROOT]   (ROOT defaults to the checkout holding this file)
Each line: FOLDER -> OTHER (N lines), then the pairs that include each other both ways.
"""
import collections
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
game = root / "game"
pattern = re.compile(r'#include "game/([^/"]+)/')
edges = collections.Counter()
for path in sorted(game.rglob("*")):
    if path.suffix not in (".h", ".cpp") or not path.is_file():
        continue
    rel = path.relative_to(game).parts
    own = rel[0] if len(rel) > 1 else "(main)"
    for line in path.read_text(encoding="utf-8").splitlines():
        m = pattern.search(line)
        if m and m.group(1) != own:
            edges[(own, m.group(1))] += 1
for (a, b), n in sorted(edges.items()):
    print(f"{a} -> {b} ({n})")
both = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
print("both ways:", ", ".join(f"{a} <-> {b}" for a, b in both) if both else "none")
