#!/usr/bin/env bash
# Builds the game (optimised) and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKLAND_TESTS=OFF -DBRICKLAND_BENCH=OFF
cmake --build "$BUILD" --target brickland -j "$(nproc 2>/dev/null || echo 2)"
exec "$BUILD/brickland" "$@"
