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
printf 'install ok installed'
STUB
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
if [ "\$1" != --build ]; then
  exec "$real_cmake" "\$@"
fi
dir=\$2
shift 2
targets=
while [ \$# -gt 0 ]; do
  if [ "\$1" = --target ]; then
    shift
    while [ \$# -gt 0 ] && [ "\${1#-}" = "\$1" ]; do targets="\$targets \$1"; shift; done
  else
    shift
  fi
done
ninja -C "\$dir" -t commands \$targets >>"$log"
mkdir -p "\$dir/program"
printf '#!/bin/sh\necho "the program started" >>"$log"\n' >"\$dir/program/brelmonde"
chmod +x "\$dir/program/brelmonde"
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake"
PATH="$work/bin:$PATH"
export PATH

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
echo "run command: the program and its folder; build command: $(test_programs) test programs too"
