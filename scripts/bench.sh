#!/bin/sh
# Builds the benchmark, generates its lifetime database once (again when the shipped
# schema changes) and prints the engine/raw ratios. Extra arguments go to bench_engine
# (--only <text>, --reps <n>, --engine-only).
set -e
cd "$(dirname "$0")/.."
BUILD="${BUILD_DIR:-build}"
scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target shipped_files bench_gen bench_engine
SHIPPED="$BUILD/program/BRELMOND.DTB"
DB="$BUILD/bench/BENCH.DTB"
if [ ! -f "$DB" ] || [ "$SHIPPED" -nt "$DB" ]; then
  "$BUILD/bench/bench_gen" "$SHIPPED" "$DB"
fi
exec "$BUILD/bench/bench_engine" "$DB" "$@"
