#!/bin/sh
# New machine: install what is missing, build, start the program.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/program/brelmonde "$@"
