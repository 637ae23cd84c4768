#!/bin/sh
# Builds the benchmark, generates its lifetime database once (again when the shipped
# schema or the generator changes) and prints the engine/raw ratios. Extra arguments go
# to bench_engine (--only <text>, --reps <n>, --engine-only). BUILD_DIR picks another
# build folder than build/. The reports written to a file (bench_reports) follow, then the
# detailed, early-and-late and census visit reports (bench_detail), the list files and
# check-lists (bench_lists), the opening of each window and three-minute MIDI, WAV and AVI
# songs made ready to play (bench_windows) and the selection panel of every report code (bench_panel).
#
#   scripts/bench.sh --ten-million
#
# generates (once) a database of ten million sightings, build/bench/BENCH10M.DTB (about
# 1 GB, a minute or two), and runs every report and window on it once; the target there is
# every report under 2 s.
set -e
cd "$(dirname "$0")/.."
BUILD="${BUILD_DIR:-build}"
scripts/check-folder.sh "$PWD" "$BUILD"
scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target shipped_files bench_gen bench_engine bench_reports bench_stats bench_lists bench_panel bench_detail bench_windows
SHIPPED="$BUILD/shipped/BRELMOND.DTB"
DB="$BUILD/bench/BENCH.DTB"
GEN="$BUILD/bench/bench_gen"
if [ "$1" = "--ten-million" ]; then
  DB="$BUILD/bench/BENCH10M.DTB"
  if [ ! -f "$DB" ] || [ "$SHIPPED" -nt "$DB" ] || [ "$GEN" -nt "$DB" ]; then
    "$GEN" "$SHIPPED" "$DB" --scale 10
  fi
  status=0
  for b in bench_reports bench_stats bench_detail bench_lists bench_windows bench_panel; do
    "$BUILD/bench/$b" "$DB" --reps 1 || status=1
  done
  exit $status
fi
if [ ! -f "$DB" ] || [ "$SHIPPED" -nt "$DB" ] || [ "$GEN" -nt "$DB" ]; then
  "$GEN" "$SHIPPED" "$DB"
fi
"$BUILD/bench/bench_engine" "$DB" "$@"
"$BUILD/bench/bench_reports" "$DB"
"$BUILD/bench/bench_stats" "$DB"
"$BUILD/bench/bench_detail" "$DB"
"$BUILD/bench/bench_lists" "$DB"
"$BUILD/bench/bench_windows" "$DB"
exec "$BUILD/bench/bench_panel" "$DB"
