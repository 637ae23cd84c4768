#!/bin/sh
# Stops the README's commands in a clone CMake cannot build in, before anything is installed or
# configured: CMake reads ';' as a list separator, refuses a file it is to make whose path holds
# '#', '<' or '>', and cannot read its own files under a path holding '|', '"' or '\'.
#   scripts/check-folder.sh [<folder>...]   (the current folder when none is given)
[ $# -gt 0 ] || set -- "$PWD"
for folder; do
  for character in ';' '#' '<' '>' '|' '"' '\'; do
    case "$folder" in
    *"$character"*)
      printf '%s\n' "$folder: this path holds '$character', which CMake cannot build in; move the clone to a folder whose path holds none of ; # < > | \" \\" >&2
      exit 1
      ;;
    esac
  done
done
