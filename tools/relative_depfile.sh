#!/bin/sh
# Runs a command that writes a dependency file for Ninja, then rewrites the names in that file that
# lie in the build or source tree relative to the build folder (the folder Ninja runs in), so that
# they hold nothing of the path above it: Ninja 1.11 ends a name in such a file at ' & * ? < > ^ `
# and the like, and a build in a folder whose path holds one would find every header missing
# (tools/relative_depfiles.cmake).
#   relative_depfile.sh <build folder> <source folder> <source folder relative to the build folder>
#                       compile <compiler> <arguments>...
#       a compilation: the file is the one named after -MF
#   relative_depfile.sh <build folder> <source folder> <source folder relative to the build folder>
#                       custom <command> <arguments>...
#       a custom command: only CMake's copy of a dependency file for Ninja
#       (cmake -E cmake_transform_depfile ... <copy>) is rewritten, any other runs as it is
set -u
build=$1
source=$2
source_from_build=$3
kind=$4
shift 4

depfile=
if [ "$kind" = compile ]; then
  previous=
  for arg; do
    [ "$previous" = -MF ] && depfile=$arg
    previous=$arg
  done
elif [ $# -ge 3 ] && [ "$2" = -E ] && [ "$3" = cmake_transform_depfile ]; then
  for arg; do depfile=$arg; done
fi
if [ -z "$depfile" ]; then
  exec "$@"
fi
"$@" || exit
[ -f "$depfile" ] || exit 0

# The names as the compiler writes them (a blank, # and $ escaped for make) and as CMake writes its
# copy (a blank and a backslash escaped), each with what it becomes. The longer folder goes first,
# so that a build folder inside the source tree keeps its own.
if [ ${#build} -ge ${#source} ]; then
  set -- "$build" "" "$source" "$source_from_build/"
else
  set -- "$source" "$source_from_build/" "$build" ""
fi
LC_ALL=C FOLDER_1=$1 RELATIVE_1=$2 FOLDER_2=$3 RELATIVE_2=$4 awk '
  function replace_all(text, from, to,    at, out) {
    out = ""
    while ((at = index(text, from)) > 0) {
      out = out substr(text, 1, at - 1) to
      text = substr(text, at + length(from))
    }
    return out text
  }
  # A folder as the compiler escapes it, and as CMake does.
  function as_compiler(path) {
    path = replace_all(path, "$", "$$")
    path = replace_all(path, "#", "\\#")
    return replace_all(path, " ", "\\ ")
  }
  function as_cmake(path) {
    path = replace_all(path, "\\", "\\\\")
    return replace_all(path, " ", "\\ ")
  }
  BEGIN {
    for (i = 1; i <= 2; i++) {
      from[2 * i - 1] = as_compiler(ENVIRON["FOLDER_" i]) "/"
      from[2 * i] = as_cmake(ENVIRON["FOLDER_" i]) "/"
      to[2 * i - 1] = to[2 * i] = ENVIRON["RELATIVE_" i]
    }
  }
  {
    for (i = 1; i <= 4; i++)
      $0 = replace_all($0, from[i], to[i])
    print
  }
' "$depfile" >"$depfile.relative" && mv -f -- "$depfile.relative" "$depfile"
