#!/bin/sh
# The README's two commands on a clone of the tree: the run command builds the program and what
# its folder needs, and no test program, then starts the program; the build command builds the
# tests too. The clone is configured for real, by the real cmake; a build lists the commands it
# would run (ninja -t commands) rather than running them, the program it starts is a stand-in,
# and every package counts as installed.
#   run_command_test.sh <source tree> <scratch folder> <cmake>
set -eu
source=$1
work=$2
real_cmake=$3

rm -rf "$work"
mkdir -p "$work/clone/scripts" "$work/bin"
for entry in "$source"/* "$source"/.clang-format; do
  case "$(basename "$entry")" in
  scripts | build*) ;;
  *) ln -s "$entry" "$work/clone/" ;;
  esac
done
cp "$source"/scripts/*.sh "$work/clone/scripts/"
log="$work/commands.log"

cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo "dpkg-query $*" >>"$CALLS_LOG"
printf 'install ok installed'
STUB
# The stand-ins read the paths they need from the environment, so that no path is ever part of a
# script: a clone's folder may hold a quote, a blank or a $.
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$CALLS_LOG"
if [ "$1" != --build ]; then
  exec "$REAL_CMAKE" "$@"
fi
dir=$2
shift 2
targets=
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets="$targets $1"; shift; done
  else
    shift
  fi
done
ninja -C "$dir" -t commands $targets >>"$COMMANDS_LOG"
mkdir -p "$dir/program"
printf '#!/bin/sh\necho "the program started" >>"$COMMANDS_LOG"\n' >"$dir/program/brelmonde"
chmod +x "$dir/program/brelmonde"
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake"
PATH="$work/bin:$PATH"
REAL_CMAKE=$real_cmake
COMMANDS_LOG=$log
CALLS_LOG="$work/calls.log"
export PATH REAL_CMAKE COMMANDS_LOG CALLS_LOG

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# A test program links GoogleTest; the program never does.
test_programs() {
  grep -c -e 'libgtest' -e '-lgtest' "$log" || true
}

"$work/clone/scripts/run.sh" >"$work/run.out" 2>&1 || fail "the run command: $(cat "$work/run.out")"
grep -q -- '-o program/brelmonde' "$log" || fail "the run command does not build the program"
grep -q 'makedb' "$log" || fail "the run command does not make the shipped databases"
grep -q 'lay_out_program.cmake' "$log" || fail "the run command does not lay out the program folder"
[ "$(test_programs)" -eq 0 ] || fail "the run command builds $(test_programs) test programs"
grep -q 'the program started' "$log" || fail "the run command does not start the program"

: >"$log"
"$work/clone/scripts/build.sh" >"$work/build.out" 2>&1 || fail "the build command: $(cat "$work/build.out")"
[ "$(test_programs)" -gt 10 ] || fail "the build command builds only $(test_programs) test programs"
built="build command: $(test_programs) test programs too"

# A clone whose path holds ';', which CMake reads as a list separator, or '#', which it refuses in
# a file it is to make: each command stops at once, before anything is installed or configured,
# and names the character.
for case in "birds;1=;" "birds #2=#"; do
  folder=${case%=*}
  character=${case##*=}
  stopped="$work/$folder/clone"
  mkdir -p "$stopped/scripts"
  cp "$source"/scripts/*.sh "$stopped/scripts/"
  for command in run build test bench; do
    : >"$CALLS_LOG"
    if "$stopped/scripts/$command.sh" >"$work/stopped.out" 2>&1; then
      fail "scripts/$command.sh in '$folder' did not fail: $(cat "$work/stopped.out")"
    fi
    [ "$(wc -l <"$work/stopped.out")" -eq 1 ] && grep -qF "holds '$character'" "$work/stopped.out" ||
      fail "scripts/$command.sh in '$folder' does not say in a line that the path holds '$character': $(cat "$work/stopped.out")"
    [ ! -s "$CALLS_LOG" ] || fail "scripts/$command.sh in '$folder' went on: $(cat "$CALLS_LOG")"
  done
done
echo "run command: the program and its folder; $built; where CMake cannot build, each stops"
