#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the live player as a user would, under a private Xvfb server.
# Usage: live_checks.sh CASE PLAYER [RENDER_TOOL]
#   CASE: space-ends-show, close-window, stop-signals, no-display, arguments
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

readonly case_name=$1 player=$2 render_tool=${3:-}
readonly here=$(cd "$(dirname "$0")" && pwd)
readonly skipped=77
work=$(mktemp -d "${TMPDIR:-/tmp}/turfo-live.XXXXXX")
xvfb_pid=""
player_pid=""
player_status=""

cleanup() {
  [[ -n $player_pid ]] && kill -KILL "$player_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -n $xvfb_pid ]]; then
    kill -0 "$xvfb_pid" 2>/dev/null && echo "Xvfb on ${DISPLAY:-?} is running" >&2 ||
      echo "Xvfb on ${DISPLAY:-?} has exited" >&2
  fi
  for log in "$work"/*.err; do [[ -s $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}

need() {
  command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed ($2)"; exit $skipped; }
}

# A display of our own: Xvfb picks a free number and reports it.
start_xvfb() {
  need Xvfb "Debian package xvfb"
  need xdotool "Debian package xdotool"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  # The number is reported before clients are served; wait until the server answers.
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY does not answer"
}

start_player() {
  "$player" >"$work/player.out" 2>"$work/player.err" &
  player_pid=$!
}

# The player's window id, once it is mapped.
player_window() {
  local window
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Turfomaximatic$' 2>/dev/null | head -n1)
    [[ -n $window ]] && { echo "$window"; return 0; }
    kill -0 "$player_pid" 2>/dev/null || fail "the player exited before its window appeared"
    sleep 0.1
  done
  fail "no window appeared"
}

# Waits up to $1 seconds for the player to exit; its status goes to player_status.
wait_for_player() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$player_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the player did not exit within $1 s"
    sleep 0.05
  done
  player_status=0
  wait "$player_pid" || player_status=$?
  player_pid=""
}

check_status() {
  [[ $2 == "$1" ]] || fail "exit status $2, expected $1"
}

# The space bar pressed during the boot screen ends the show at the first growth iteration;
# the sound written by SDL's disk driver is the render tool's, shifted by one offset.
case_space_ends_show() {
  need python3 "Debian package python3"
  start_xvfb
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/live.raw"
  start_player
  local window geometry width height
  window=$(player_window)
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
  width=${geometry%x*}
  height=${geometry#*x}
  ((width > 0 && width * 3 == height * 4)) || fail "window $geometry is not 4:3"
  sleep 2
  xdotool key --window "$window" space
  wait_for_player 180
  check_status 0 "$player_status"
  "$render_tool" --key 0:space --wav "$work/reference.wav" || fail "the render tool failed"
  python3 "$here/compare_audio.py" "$work/live.raw" "$work/reference.wav" 48000 ||
    fail "the live sound differs from the render tool's"
}

# Closing the window ends the show at once with status 0; the last picture can be saved.
case_close_window() {
  need python3 "Debian package python3"
  start_xvfb
  export SDL_AUDIODRIVER=dummy TURFO_SCREENSHOT="$work/shot.bmp"
  start_player
  local window started
  window=$(player_window)
  sleep 3
  started=$SECONDS
  python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
  wait_for_player 5
  check_status 0 "$player_status"
  ((SECONDS - started <= 2)) || fail "the player took $((SECONDS - started)) s to exit"
  python3 - "$work/shot.bmp" <<'PYTHON' || fail "the screenshot is wrong"
import struct, sys
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack_from("<ii", data, 18)
assert data[:2] == b"BM" and width * 3 == abs(height) * 4, (width, height)
assert any(data[54:]), "the screenshot is black"
PYTHON
  grep -q "playing without sound" "$work/player.err" || fail "no word about the missing sound"
}

# SIGINT and SIGTERM end the show cleanly with 130 and 143.
case_stop_signals() {
  start_xvfb
  export SDL_AUDIODRIVER=dummy
  local signal
  for signal in INT:130 TERM:143; do
    start_player
    player_window >/dev/null
    sleep 1
    kill -s "${signal%:*}" "$player_pid"
    wait_for_player 3
    check_status "${signal#*:}" "$player_status"
  done
}

# With no display: one clear line that points to the render tool, status 1, no hang.
case_no_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 20 "$player" >"$work/player.out" 2>"$work/player.err" || status=$?
  check_status 1 "$status"
  [[ $(wc -l <"$work/player.err") == 1 ]] || fail "expected one line on standard error"
  grep -q "turfomaximatic-render" "$work/player.err" || fail "the message does not point to turfomaximatic-render"
}

# The show takes no arguments; --help and --version answer.
case_arguments() {
  local status=0
  "$player" --help >"$work/help.out" || fail "--help failed"
  grep -q "^Usage: turfomaximatic" "$work/help.out" || fail "--help prints no usage"
  "$player" --version >"$work/version.out" || fail "--version failed"
  grep -q "^turfomaximatic [0-9]" "$work/version.out" || fail "--version prints no version"
  for arguments in "--fullscreen" "extra" "--help extra"; do
    status=0
    # shellcheck disable=SC2086
    "$player" $arguments >"$work/refused.out" 2>"$work/refused.err" || status=$?
    check_status 2 "$status"
    [[ $(wc -l <"$work/refused.err") == 1 ]] || fail "'$arguments': expected a one-line usage"
    [[ ! -s $work/refused.out ]] || fail "'$arguments': printed on standard output"
  done
}

case "$case_name" in
  space-ends-show) case_space_ends_show ;;
  close-window) case_close_window ;;
  stop-signals) case_stop_signals ;;
  no-display) case_no_display ;;
  arguments) case_arguments ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "PASS: $case_name"
