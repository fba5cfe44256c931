#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's two set-up commands, taken from its text, run as a new user runs them one after
# the other in a fresh clone: the play command, whose window (under a private Xvfb) is closed
# by a stop signal once it shows, then the test command, whose normal build must find its tests
# although the play command configured build/ without them. The test command stops once it has
# listed them (tools/run-tests --list-tests): running them all here would run the suite inside
# itself.
# Usage: readme_commands.sh SOURCE_DIR (its committed tree is cloned)
# Exits 77 (skipped) when SOURCE_DIR is no git checkout, or xvfb-run or xdotool is missing.
set -euo pipefail
source_dir=$1
skipped=77

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip_unless() {
  command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed ($2)"; exit $skipped; }
}

skip_unless xvfb-run "Debian package xvfb"
skip_unless xdotool "Debian package xdotool"
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "SKIP: $source_dir is no git checkout"; exit $skipped; }
# The whole check runs on a private X server, which stays up between clients (-noreset), so
# that none is turned away while another leaves.
if [[ -z ${TURFO_SETUP_CHECK_DISPLAY-} ]]; then
  TURFO_SETUP_CHECK_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$0" "$@"
fi

work=$(mktemp -d)
play_pid=""
cleanup() {
  [[ -n $play_pid ]] && kill -- "-$play_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The commands are the indented lines of the README's set-up section, in their order.
mapfile -t commands < <(awk '/^## / { section = $0 }
  section == "## Set up on a fresh Debian machine" && /^    [^ ]/ { sub(/^    /, ""); print }' \
  "$source_dir/README.md")
[[ ${#commands[@]} -eq 2 ]] ||
  fail "the README's set-up section has ${#commands[@]} commands, not the play and test commands"
play_command=${commands[0]}
test_command=${commands[1]}
echo "play command: $play_command"
echo "test command: $test_command"

git clone --quiet --no-hardlinks "$source_dir" "$work/clone"
cd "$work/clone"

# The suite runs with every package installed; the package manager itself, which needs the
# network and root, is left out: the commands find a stand-in that notes what it was asked.
mkdir "$work/bin"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/apt.log"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/apt-get" "$work/bin/sudo"
export PATH="$work/bin:$PATH"
# A build beside the suite's own: a few jobs, no sound device.
export CMAKE_BUILD_PARALLEL_LEVEL=4 SDL_AUDIODRIVER=dummy

# The play command in a session of its own, so that whatever it started can be ended with it.
setsid bash -c "$play_command" >"$work/play.log" 2>&1 &
play_pid=$!
player=""
window=""
for _ in $(seq 1600); do
  kill -0 "$play_pid" 2>/dev/null || fail "the play command ended before a window showed: $(tail -n 20 "$work/play.log")"
  [[ -n $player ]] || player=$(pgrep -s "$play_pid" -x turfomaximatic || true)
  [[ -n $player ]] && window=$(xdotool search --onlyvisible --pid "$player" 2>/dev/null || true)
  [[ -n $window ]] && break
  sleep 0.5
done
[[ -n $window ]] || fail "no player window within 800 s: $(tail -n 20 "$work/play.log")"
kill -TERM "$player"
status=0
wait "$play_pid" || status=$?
play_pid=""
# The player ends on a stop signal with status 128 + its number.
[[ $status -eq 143 ]] || fail "the play command ended with status $status: $(tail -n 20 "$work/play.log")"
echo "the play command built the player and showed its window"

status=0
bash -c "$test_command --list-tests" >"$work/test.log" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the test command failed ($status): $(tail -n 20 "$work/test.log")"
grep -q '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt || fail "the normal build has no tests"
# One test of each kind the play command's cache used to hide.
for name in sdl_live_window web_scripted-logs release_package release_memcheck clang_tidy; do
  grep -q "Test *#[0-9]*: $name\$" "$work/test.log" ||
    fail "the test command's normal build does not list $name: $(tail -n 20 "$work/test.log")"
done
grep "^Total Tests:" "$work/test.log"
