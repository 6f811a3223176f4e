#!/usr/bin/env bash
# The time the automated player takes per level: searches levels 1-5 and 10 (or the levels given)
# one after another with a release build's autoplay and prints, per level, the wall time, the CPU
# time (user + system), the cores it actually got (CPU / wall), the candidates tried and the result.
#
#   scripts/autoplay-times.sh [BUILD_DIR] [LEVEL ...]      (default build/rel, levels 1 2 3 4 5 10)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/rel}
shift || true
LEVELS=("$@")
[ ${#LEVELS[@]} -gt 0 ] || LEVELS=(1 2 3 4 5 10)
AUTOPLAY="$BUILD/autoplay"
[ -x "$AUTOPLAY" ] || { echo "no $AUTOPLAY: build it first (see README.md)" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
printf '%-6s %8s %8s %6s %11s  %s\n' level wall_s cpu_s cores candidates result
for level in "${LEVELS[@]}"; do
  TIMEFORMAT='%R %U %S'
  { time "$AUTOPLAY" --level "$level" --budget 300 --quiet --out "$OUT/level$level.txt" \
      > "$OUT/line" 2> /dev/null || true; } 2> "$OUT/time"
  read -r wall user sys < "$OUT/time"
  line=$(tail -n 1 "$OUT/line")
  result=$(sed -n 's/.*result=\([^ ]*\).*/\1/p' <<< "$line")
  candidates=$(sed -n 's/.*candidates=\([^ ]*\).*/\1/p' <<< "$line")
  awk -v l="$level" -v w="$wall" -v u="$user" -v s="$sys" -v c="$candidates" -v r="$result" \
    'BEGIN { printf "%-6s %8.1f %8.1f %6.1f %11s  %s\n", l, w, u + s, (w > 0 ? (u + s) / w : 0), c, r }'
done
