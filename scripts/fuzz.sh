#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of inputs on its seed
# corpus (fuzz/corpus). Fails when a target crashes, leaks or times out. Usage: scripts/fuzz.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${1:-200000}
BUILD=build/fuzz
JOBS=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKLAND_FUZZ=ON \
  -DBRICKLAND_TESTS=OFF -DBRICKLAND_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target tmx_fuzzer log_redactor_fuzzer input_script_fuzzer -j "$JOBS"

# The fuzzer adds what it finds to its first corpus folder: a scratch copy, so the seeds stay as committed.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp fuzz/corpus/* "$WORK/"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "[fuzz] tmx_fuzzer: $RUNS runs"
"$BUILD/fuzz/tmx_fuzzer" -runs="$RUNS" -seed=1 -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/tmx.dict -artifact_prefix="$BUILD/" "$WORK" 2>"$BUILD/tmx_fuzzer.log" || {
  tail -n 60 "$BUILD/tmx_fuzzer.log"
  echo "[fuzz] tmx_fuzzer failed; the input that broke it is in $BUILD/"
  exit 1
}
tail -n 2 "$BUILD/tmx_fuzzer.log"
echo "[fuzz] tmx_fuzzer: no crash"

# The log redactor: arbitrary text, and a secret member inside it that must always be masked.
WORK2=$(mktemp -d)
trap 'rm -rf "$WORK" "$WORK2"' EXIT
cp fuzz/corpus_redactor/* "$WORK2/"
echo "[fuzz] log_redactor_fuzzer: $RUNS runs"
"$BUILD/fuzz/log_redactor_fuzzer" -runs="$RUNS" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD/" "$WORK2" 2>"$BUILD/log_redactor_fuzzer.log" || {
  tail -n 60 "$BUILD/log_redactor_fuzzer.log"
  echo "[fuzz] log_redactor_fuzzer failed; the input that broke it is in $BUILD/"
  exit 1
}
tail -n 2 "$BUILD/log_redactor_fuzzer.log"
echo "[fuzz] log_redactor_fuzzer: no crash"

# The input script reader, on the same terms (any bytes: line ends, huge tokens, NULs).
INPUT_WORK=$(mktemp -d)
trap 'rm -rf "$WORK" "$WORK2" "$INPUT_WORK"' EXIT
cp fuzz/input_corpus/* "$INPUT_WORK/"
echo "[fuzz] input_script_fuzzer: $RUNS runs"
"$BUILD/fuzz/input_script_fuzzer" -runs="$RUNS" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD/" "$INPUT_WORK" 2>"$BUILD/input_script_fuzzer.log" || {
  tail -n 60 "$BUILD/input_script_fuzzer.log"
  echo "[fuzz] input_script_fuzzer failed; the input that broke it is in $BUILD/"
  exit 1
}
tail -n 2 "$BUILD/input_script_fuzzer.log"
echo "[fuzz] input_script_fuzzer: no crash"
