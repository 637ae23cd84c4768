#!/bin/sh
# New machine: install what is missing, build, run every test headless.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
# As many tests at once as the machine has processors: each starts its own print service,
# sound server and window system, so none waits for another.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
