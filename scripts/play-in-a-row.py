#!/usr/bin/env python3
"""Plays levels one after another as a player would: one data folder for the whole run, so each
level starts with what the levels before it saved (coins, the hero's power state, the unlocks), and
each is played by its committed script (assets/Maps/levelN.input.txt), headless.

    scripts/play-in-a-row.py FIRST LAST [--bin build/rel/brickland] [--data-dir DIR]

The run starts from the data folder as it is (a new, empty one by default: a small hero). Prints one
line per level: finished, stars, score, and the saved keys that changed; exits 1 when a level does
not finish or does not open the next one.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(binary, data_dir, level, report):
    script = os.path.join(ROOT, "assets", "Maps", f"level{level}.input.txt")
    cmd = [binary, "--headless", "--level", str(level), "--input", script, "--until", "finish",
           "--frames", "40000", "--data-dir", data_dir, "--report", report]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(report) as f:
        return json.load(f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("first", type=int)
    ap.add_argument("last", type=int)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "rel", "brickland"))
    ap.add_argument("--data-dir")
    a = ap.parse_args()
    if not 1 <= a.first <= a.last <= 80:
        ap.error("levels are 1 to 80, FIRST <= LAST")
    if not os.access(a.bin, os.X_OK):
        ap.error(f"no program at {a.bin} (build it, or give --bin)")
    data = a.data_dir or tempfile.mkdtemp(prefix="brickland-row-")
    report = os.path.join(data, "report.json")
    before = {}
    failed = False
    for level in range(a.first, a.last + 1):
        r = run(a.bin, data, level, report)
        saved = r.get("saved", {})
        changed = {k: v for k, v in saved.items() if before.get(k) != v}
        before = saved
        nxt = level + 1
        opened = level == 80 or any(k == f"UNLOCKED_LEVELS{nxt}" for k in saved)
        ok = bool(r.get("finished")) and opened
        failed |= not ok
        stars = saved.get(f"STARS{level}")
        print(f"level {level:2}: {'ok  ' if ok else 'FAIL'} finished={r.get('finished')} stars={stars} "
              f"score={r.get('score')} changed: " + ", ".join(f"{k}={v}" for k, v in sorted(changed.items())))
    print(f"data folder: {data}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
