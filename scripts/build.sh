#!/bin/sh
# Configures and builds into ./build: everything (the program, its tools and the tests), or only
# the targets given. The program folder is build/program; a database already there holds the
# user's records and is never replaced by a build.
set -e
cd "$(dirname "$0")/.."
scripts/check-folder.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
