#!/bin/sh
# New machine: install what is missing, build, run every test headless.
set -e
cd "$(dirname "$0")/.."
scripts/check-folder.sh
scripts/install-deps.sh
scripts/build.sh
cd build
# Two tests for each processor: each starts its own print service, sound server and window
# system, so none waits for another, and most of a test's time is spent waiting on them.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(( $(nproc) * 2 ))"
