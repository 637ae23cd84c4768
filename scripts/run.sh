#!/bin/sh
# New machine: install what is missing, build the program and its folder (not the tests), start it.
set -e
cd "$(dirname "$0")/.."
scripts/check-folder.sh
scripts/install-deps.sh
scripts/build.sh brelmonde
exec build/program/brelmonde "$@"
