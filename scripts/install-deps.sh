#!/bin/sh
# Installs the Debian packages Brelmonde needs to build, run and test, when missing.
set -e
PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev
 libfluidsynth-dev libglib2.0-dev timgm6mb-soundfont
 libsndfile1-dev libsamplerate0-dev libpulse-dev pulseaudio pulseaudio-utils
 qt6-base-private-dev libsqlite3-dev libgtest-dev libcups2-dev cups-daemon cups-client cups
 xvfb xauth openbox imagemagick"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
