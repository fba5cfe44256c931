#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the live player as a user would, under a private Xvfb server.
# Usage: live_checks.sh CASE PLAYER [RENDER_TOOL]
#   CASE: space-ends-show, close-window, stop-signals, no-display, arguments, farewell-stays,
#         quit-keys, pause, busy-machine, pictures, jumps, window, modifiers, messages,
#         space-ending-stays, quiet-start, flash-warning, calm, sound-keys
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

readonly case_name=$1 player=$2 render_tool=${3:-}
readonly here=$(cd "$(dirname "$0")" && pwd)
readonly skipped=77
work=$(mktemp -d "${TMPDIR:-/tmp}/turfo-live.XXXXXX")
xvfb_pid=""
player_pid=""
player_status=""
load_pids=()
wm_pid=""

cleanup() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
  ((${#load_pids[@]})) && kill "${load_pids[@]}" 2>/dev/null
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

# The packages that bring the tools a check may need besides Xvfb and xdotool.
declare -A kPackages=(
  [python3]="Debian package python3"
  [xprop]="Debian package x11-utils"
  [matchbox-window-manager]="Debian package matchbox-window-manager"
)

# What every windowed check starts with: the tools it needs (skipped without them), a display
# of its own, and the sound SDL opens: dummy (none), disk (written to $work/live.raw) or a real
# driver by its name.
start_session() {
  local sound=$1 tool
  shift
  for tool in "$@"; do need "$tool" "${kPackages[$tool]}"; done
  start_xvfb
  export SDL_AUDIODRIVER=$sound
  if [[ $sound == disk ]]; then export SDL_DISKAUDIOFILE="$work/live.raw"; fi
}

# The photosensitivity warning would hold every show back by its seconds: the checks leave it
# out, but for the warning's own.
warning=--no-warning

# Starts the player with the given options.
# Xvfb resets when its last client leaves, and drops a client that connects meanwhile (such
# as a player started as xdotool or the player before it disconnects): a player turned away so
# is started again.
start_player() {
  local attempt
  for attempt in 1 2 3; do
    "$player" $warning "$@" >"$work/player.out" 2>"$work/player.err" &
    player_pid=$!
    sleep 0.3
    kill -0 "$player_pid" 2>/dev/null && return
    grep -q "no display available" "$work/player.err" || return
    wait "$player_pid"
  done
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

# The wall clock in whole milliseconds ($SECONDS counts whole seconds only).
milliseconds_now() {
  echo $((${EPOCHREALTIME/./} / 1000))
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
  start_session disk python3
  start_player --exit-at-end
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

# Closing the window ends the show at once with status 0.
case_close_window() {
  start_session dummy python3
  start_player
  local window started
  window=$(player_window)
  sleep 3
  started=$SECONDS
  python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
  wait_for_player 5
  check_status 0 "$player_status"
  ((SECONDS - started <= 2)) || fail "the player took $((SECONDS - started)) s to exit"
  grep -q "playing without sound" "$work/player.err" || fail "no word about the missing sound"
}

# Without a sound device the player says so in its own one line; what the audio libraries
# underneath say while looking for one is not shown.
case_quiet_start() {
  start_session alsa
  export AUDIODEV=turfo-no-such-device
  start_player
  local window
  window=$(player_window)
  sleep 0.5
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
  [[ $(wc -l <"$work/player.err") == 1 ]] && grep -q "^turfomaximatic: no audio device" \
    "$work/player.err" || fail "not one line of the player's own: $(cat "$work/player.err")"
}

# SIGINT and SIGTERM end the show cleanly with 130 and 143, also while paused.
case_stop_signals() {
  start_session dummy
  local signal window
  for signal in INT:130 TERM:143; do
    start_player
    player_window >/dev/null
    sleep 1
    kill -s "${signal%:*}" "$player_pid"
    wait_for_player 3
    check_status "${signal#*:}" "$player_status"
  done
  # Paused, the player waits for events alone: a signal must still end it.
  start_player
  window=$(player_window)
  sleep 1
  xdotool key --window "$window" Pause
  sleep 2
  kill -s TERM "$player_pid"
  wait_for_player 3
  check_status 143 "$player_status"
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

# --help and --version answer, and say so when their answer cannot be written; a bad option or
# value is refused in one line with status 2.
case_arguments() {
  local status=0
  "$player" --help >"$work/help.out" || fail "--help failed"
  grep -q "^Usage: turfomaximatic" "$work/help.out" || fail "--help prints no usage"
  "$player" --version >"$work/version.out" || fail "--version failed"
  grep -q "^turfomaximatic [0-9]" "$work/version.out" || fail "--version prints no version"
  "$player" --list-scenes >"$work/scenes.out" || fail "--list-scenes failed"
  grep -q "^closingScene  *118486  *3:23.4$" "$work/scenes.out" || fail "--list-scenes: $(cat "$work/scenes.out")"
  # What was asked for and could not be written is a failure, said in one line.
  for arguments in --help --version --list-scenes; do
    status=0
    "$player" $arguments >/dev/full 2>"$work/full.err" || status=$?
    check_status 1 "$status"
    [[ $(wc -l <"$work/full.err") == 1 ]] && grep -q "cannot write to standard output: No space left" \
      "$work/full.err" || fail "$arguments into a full device: $(cat "$work/full.err")"
  done
  for arguments in "extra" "--scale 0" "--scale=17" "--volume 101" "--volume loud" "--start-at nowhere" \
    "--start-at 999999" "--start-at 4:00" "--fullscreen --fullscreen" "--unknown"; do
    status=0
    # shellcheck disable=SC2086
    "$player" $arguments >"$work/refused.out" 2>"$work/refused.err" || status=$?
    check_status 2 "$status"
    [[ $(wc -l <"$work/refused.err") == 1 ]] || fail "'$arguments': expected a one-line usage"
    [[ ! -s $work/refused.out ]] || fail "'$arguments': printed on standard output"
  done
}

# The player's window (or, after --exit-at-end, nothing) once the show has ended.
wait_for_end_or_exit() {
  wait_for_player "$1"
  check_status 0 "$player_status"
}

# The unit the player names in its $1-th line about a saved picture (default the first); the
# picture is checked against the render tool's raw PNG of that unit.
saved_picture_unit() {
  local line path unit
  for _ in $(seq 50); do
    line=$(grep -a "saved .*turfomaximatic-unit-[0-9]*\.png" "$work/player.err" | sed -n "${1:-1}p")
    [[ -n $line ]] && break
    sleep 0.1
  done
  [[ -n $line ]] || fail "no picture was saved"
  path=${line##*saved }
  unit=$(basename "$path" .png)
  unit=$((10#${unit##*-}))
  "$render_tool" --scale raw --png-at "$unit:$work/reference.png" || fail "the render tool failed"
  cmp -s "$path" "$work/reference.png" || fail "$path differs from the render tool's unit $unit"
  rm -f "$path"
  echo "$unit"
}

# Pictures go to the XDG pictures folder of a home of the test's own.
use_pictures_folder() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME/Pictures" "$XDG_CONFIG_HOME"
  echo 'XDG_PICTURES_DIR="$HOME/Pictures"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
}

# Started near the end, the show ends with its farewell line, which stays on screen until a
# key is pressed; then the player exits with 0.
case_farewell_stays() {
  start_session dummy python3
  use_pictures_folder
  start_player --start-at closingScene
  local window unit yellow=0
  window=$(player_window)
  # The closing scene lasts 4 s; the farewell line is yellow on black.
  for _ in $(seq 40); do
    yellow=$(python3 "$here/window_colour.py" "$window" FFFF55) || fail "cannot read the window"
    ((yellow > 100)) && break
    sleep 0.25
  done
  ((yellow > 100)) || fail "the farewell line never appeared"
  sleep 1
  kill -0 "$player_pid" 2>/dev/null || fail "the player closed at the end of the show"
  yellow=$(python3 "$here/window_colour.py" "$window" FFFF55)
  ((yellow > 100)) || fail "the farewell line did not stay"
  (($(message_pixels) > 50)) || fail "no word on how to close"
  # F12 still saves it, as the picture of the show's last unit.
  xdotool key --window "$window" F12
  unit=$(saved_picture_unit)
  ((unit == 120829)) || fail "the farewell picture was saved as unit $unit"
  xdotool key --window "$window" Control_L
  sleep 0.5
  kill -0 "$player_pid" 2>/dev/null || fail "a modifier alone closed the player"
  # The window may be gone before the key's release is sent.
  xdotool key --window "$window" a 2>/dev/null
  wait_for_end_or_exit 3
}

# Ctrl+Q and Ctrl+W quit at once with 0.
case_quit_keys() {
  start_session dummy
  local keys window started
  for keys in ctrl+q ctrl+w; do
    start_player
    window=$(player_window)
    sleep 1
    started=$SECONDS
    xdotool key --window "$window" "$keys" 2>/dev/null
    wait_for_end_or_exit 3
    ((SECONDS - started <= 2)) || fail "$keys took $((SECONDS - started)) s"
  done
}

# How often the player's own threads (all but SDL's audio thread) have been woken so far.
own_thread_wakes() {
  local task total=0 switches
  for task in /proc/"$player_pid"/task/*; do
    [[ $(<"$task/comm") == SDLAudio* ]] && continue
    switches=$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status")
    total=$((total + switches))
  done
  echo "$total"
}

# Pause, and Pause again 2 s later: the sound is the unpaused run's with 2 s of silence in it,
# and while paused the player's own threads sleep (they used to wake 500 times a second).
case_pause() {
  start_session disk python3
  start_player --start-at closingScene --exit-at-end
  local window started before woken
  window=$(player_window)
  started=$(milliseconds_now)
  sleep 1
  xdotool key --window "$window" Pause
  sleep 0.5
  before=$(own_thread_wakes)
  sleep 1
  woken=$(($(own_thread_wakes) - before))
  ((woken <= 10)) || fail "paused, the player's threads woke $woken times in 1 s"
  sleep 0.5
  xdotool key --window "$window" Pause
  wait_for_end_or_exit 15
  # The scene's 4 s of show (a little less through the disk driver, which runs fast) plus the
  # 2 s pause; without the pause the run would take under 4.1 s from its window.
  local took=$(($(milliseconds_now) - started))
  ((took >= 5000)) || fail "the paused run took only $took ms"
  "$render_tool" --wav "$work/reference.wav" || fail "the render tool failed"
  python3 "$here/compare_audio.py" "$work/live.raw" "$work/reference.wav" 48000 \
    --from-unit 118486 --pause 1.8:2.4 || fail "the paused sound is not the unpaused one"
}

# The player's keys with their modifiers, pressed during the two pauses of the show that open
# the lighter scene (from 60329 a second each, the overgrowth's tones before them), reach the
# show in no way: the sound is the render tool's without keys, with only the player's own pause
# in it. A lone Ctrl still ends the show's pause, shortening its silence.
readonly before_lighter=59500 after_flames_start=62000
window=""
player_options=()

# From the first sound written (the disk driver writes about half a second ahead of the
# clock), the first pause is heard from 0.95 s to 1.95 s, the second to 2.9 s.
player_keys_in_the_pauses() {
  sleep 1.2
  xdotool key --window "$window" ctrl+p
  sleep 0.5
  xdotool key --window "$window" ctrl+p
  sleep 1.05
  xdotool key --window "$window" alt+Return alt+Return alt+KP_Enter alt+KP_Enter \
    shift+F12 ctrl+F12 alt+F12 ctrl+F11 ctrl+F11
}

lone_control_in_the_first_pause() {
  sleep 1.2
  xdotool key --window "$window" Control_L
}

# Plays from before the pauses with the keys that $1 presses, then compares the sound up to
# the flames with the render tool's, allowing for $2 (--pause or --cut, and its bounds).
keys_before_the_flames() {
  rm -f "$work/live.raw"
  start_player --start-at "$before_lighter" "${player_options[@]}"
  window=$(player_window)
  # A muted start is timed from the first samples written, silent or not.
  python3 "$here/wait_for_sound.py" "$work/live.raw" 5 "${player_options[@]}" ||
    fail "the player makes no sound"
  "$1"
  sleep 3.5
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
  python3 "$here/compare_audio.py" "$work/live.raw" "$work/reference.wav" 48000 \
    --from-unit "$before_lighter" --until-unit "$after_flames_start" "${@:2}"
}

volume_down_in_the_first_pause() {
  sleep 1.2
  xdotool key --window "$window" ctrl+Down
}

mute_key_in_the_first_pause() {
  sleep 1.2
  xdotool key --window "$window" ctrl+m
}

case_modifiers() {
  start_session disk python3
  use_pictures_folder
  "$render_tool" --wav "$work/reference.wav" || fail "the render tool failed"
  keys_before_the_flames player_keys_in_the_pauses --pause 0.35:0.8 ||
    fail "a player key reached the show"
  keys_before_the_flames lone_control_in_the_first_pause --cut 0.3:1.0 ||
    fail "a lone Ctrl did not end the show's pause"
}

# In the first of those pauses: Ctrl+Down turns the flames after it down by a tenth of the full
# level; Ctrl+M mutes them; after --mute, Ctrl+M brings them back.
case_sound_keys() {
  start_session disk python3
  "$render_tool" --wav "$work/reference.wav" || fail "the render tool failed"
  keys_before_the_flames volume_down_in_the_first_pause --gain 60500:0.9 ||
    fail "Ctrl+Down did not turn the sound down by 10 %"
  keys_before_the_flames mute_key_in_the_first_pause --gain 60500:0 ||
    fail "Ctrl+M did not mute the sound"
  player_options=(--mute)
  keys_before_the_flames mute_key_in_the_first_pause --gain 0:0 --gain 60500:1 ||
    fail "Ctrl+M after --mute did not bring the sound back"
}

# The player's messages are drawn over the picture in a colour of their own, exactly, where the
# show has none: the start's hint for five seconds, then nothing, "Paused" for a second and a
# half, and F1's table.
readonly message_colour=F0F0F0
message_pixels() {
  python3 "$here/window_colour.py" "$window" "$message_colour" 0 || fail "cannot read the window"
}

case_messages() {
  start_session dummy python3
  use_pictures_folder
  start_player --start-at creditsScene
  window=$(player_window)
  sleep 1
  (($(message_pixels) > 500)) || fail "no hint at the start"
  # F12 while the hint shows: the picture is the show's alone (saved_picture_unit compares it).
  xdotool key --window "$window" F12
  saved_picture_unit >/dev/null
  sleep 5.5
  (($(message_pixels) == 0)) || fail "the message stayed"
  xdotool key --window "$window" ctrl+p
  sleep 0.5
  (($(message_pixels) > 50)) || fail "no message after Ctrl+P"
  sleep 1.5
  (($(message_pixels) == 0)) || fail "the message after Ctrl+P stayed"
  xdotool key --window "$window" F1
  sleep 2.5
  (($(message_pixels) > 2000)) || fail "F1 shows no key table"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
}

# A space during the growth ends the show on its final picture, which stays until a key, with
# a message; F12 then saves the picture of the end unit.
case_space_ending_stays() {
  start_session dummy python3
  use_pictures_folder
  start_player --start-at growAndMowScene
  window=$(player_window)
  sleep 2
  xdotool key --window "$window" space
  sleep 6.5
  kill -0 "$player_pid" 2>/dev/null || fail "the player closed at the end of the show"
  (($(message_pixels) > 50)) || fail "no word on how to close"
  xdotool key --window "$window" F12
  local line path unit
  for _ in $(seq 50); do
    line=$(grep -a "saved .*turfomaximatic-unit-[0-9]*\.png" "$work/player.err")
    [[ -n $line ]] && break
    sleep 0.1
  done
  path=${line##*saved }
  unit=$(basename "$path" .png)
  unit=$((10#${unit##*-}))
  "$render_tool" --key "$unit:space" --scenes "$work/scenes.tsv" --scale raw \
    --png-at "$unit:$work/reference.png" || fail "the render tool failed"
  awk -F'\t' -v unit="$unit" '$1 == "end" && $3 == unit { found = 1 } END { exit !found }' \
    "$work/scenes.tsv" || fail "a space at $unit ends the show elsewhere"
  cmp -s "$path" "$work/reference.png" || fail "$path is not the final picture of unit $unit"
  xdotool key --window "$window" a 2>/dev/null
  wait_for_end_or_exit 3
}

# The photosensitivity warning holds the show back until a key or a click, over a black
# picture; the key starts the show, with its hint; left alone, the warning goes after its
# seconds.
black_pixels() {
  python3 "$here/window_colour.py" "$window" 000000 0 || fail "cannot read the window"
}

case_flash_warning() {
  start_session dummy python3
  warning=""
  start_player --start-at creditsScene
  window=$(player_window)
  sleep 1.5
  local warned black
  warned=$(message_pixels)
  black=$(black_pixels)
  ((warned > 2000)) || fail "no warning before the show ($warned pixels of it)"
  xdotool key --window "$window" a
  sleep 1
  local hint
  hint=$(message_pixels)
  ((hint > 500 && hint < warned)) || fail "after a key $hint message pixels, the warning had $warned"
  (($(black_pixels) < black / 2)) || fail "the show did not start after the key"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
  start_player --start-at creditsScene
  window=$(player_window)
  sleep 5
  (($(black_pixels) > black / 2)) || fail "the warning went before its time"
  sleep 4.5
  (($(black_pixels) < black / 2)) || fail "the warning did not go by itself"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
  start_player --start-at creditsScene
  window=$(player_window)
  sleep 1.5
  xdotool mousemove --window "$window" 100 100 click 1
  sleep 1
  (($(black_pixels) < black / 2)) || fail "a click did not start the show"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
}

# The tape loader's border, as the window shows it, flashes many times a second; with --calm
# never more than three times, general flashes and red ones alike.
case_calm() {
  start_session dummy python3
  local mode general red
  for mode in normal calm; do
    start_player --scale 2 --start-at 11823 $([[ $mode == calm ]] && echo --calm)
    window=$(player_window)
    read -r general red < <(python3 "$here/pixel_flashes.py" "$window" 0.97 0.5 2.5) ||
      fail "cannot watch the window"
    echo "$mode: at most $general general and $red red transitions in a second"
    if [[ $mode == calm ]]; then
      ((general <= 6 && red <= 6)) || fail "--calm: $general general and $red red transitions in a second"
    else
      ((general > 6)) || fail "the border's flashing was not seen ($general transitions in a second)"
    fi
    xdotool key --window "$window" ctrl+q 2>/dev/null
    wait_for_end_or_exit 3
  done
}

# With every core busy with other work, the sound has no gap: it is the render tool's from the
# unit the run started at to the end.
case_busy_machine() {
  start_session disk python3
  local core
  for core in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load_pids+=($!)
  done
  start_player --start-at 114000 --exit-at-end
  player_window >/dev/null
  wait_for_player 30
  kill "${load_pids[@]}"
  load_pids=()
  check_status 0 "$player_status"
  "$render_tool" --wav "$work/reference.wav" || fail "the render tool failed"
  python3 "$here/compare_audio.py" "$work/live.raw" "$work/reference.wav" 48000 \
    --from-unit 114000 || fail "the sound of a busy machine has a gap"
}

# --start-at each scene shows that scene's picture: F12 saves, in the pictures folder, the
# render tool's picture of the unit in its name, which lies in the scene.
case_pictures() {
  start_session dummy
  use_pictures_folder
  local starts=() name unit window index
  mapfile -t starts < <("$player" --list-scenes | awk 'NR > 1 && $1 != "(end)" { print $1 " " $2 }' |
    sort -k2,2n -u)
  for index in "${!starts[@]}"; do
    name=${starts[index]% *}
    start_player --start-at "$name"
    window=$(player_window)
    sleep 0.5
    xdotool key --window "$window" F12
    unit=$(saved_picture_unit)
    xdotool key --window "$window" ctrl+q 2>/dev/null
    wait_for_end_or_exit 3
    local first=${starts[index]#* } next=${starts[index + 1]:-}; next=${next#* }
    ((unit >= first && (index + 1 == ${#starts[@]} || unit < next))) ||
      fail "$name: the picture of unit $unit is not in the scene from $first"
  done
}

# Ctrl+Right and Ctrl+Left jump to the next and the previous scene.
case_jumps() {
  start_session dummy
  use_pictures_folder
  local window unit
  start_player
  window=$(player_window)
  sleep 0.5
  xdotool key --window "$window" ctrl+Right ctrl+Right
  sleep 0.5
  xdotool key --window "$window" F12
  unit=$(saved_picture_unit)
  ((unit >= 13152 && unit < 18411)) || fail "two scenes on: unit $unit is not in the night scene"
  xdotool key --window "$window" ctrl+Left
  sleep 0.5
  xdotool key --window "$window" F12
  unit=$(saved_picture_unit 2)
  ((unit >= 11823 && unit < 13152)) || fail "one scene back: unit $unit is not in the flashes"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
}

# The window has the desktop icon and the size --scale asks for; under a window manager,
# Escape leaves fullscreen and the show goes on.
case_window() {
  start_session dummy xprop matchbox-window-manager
  local window geometry
  start_player --scale 2
  window=$(player_window)
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
  [[ $geometry == 640x480 ]] || fail "--scale 2 made a $geometry window, not 640x480"
  # The icon may be set a moment after the window is mapped.
  local tries
  for tries in $(seq 30); do
    xprop -id "$window" _NET_WM_ICON | grep -q "128 x 128" && break
    ((tries < 30)) || fail "the window has no 128 x 128 icon"
    sleep 0.1
  done
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3

  matchbox-window-manager -use_titlebar no 2>"$work/wm.log" &
  wm_pid=$!
  start_player --fullscreen
  window=$(player_window)
  sleep 1
  xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "--fullscreen: not fullscreen"
  xdotool key --window "$window" Escape
  sleep 1
  ! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "Escape did not leave fullscreen"
  kill -0 "$player_pid" 2>/dev/null || fail "Escape ended the show"
  xdotool key --window "$window" ctrl+q 2>/dev/null
  wait_for_end_or_exit 3
}

case "$case_name" in
  space-ends-show) case_space_ends_show ;;
  close-window) case_close_window ;;
  stop-signals) case_stop_signals ;;
  no-display) case_no_display ;;
  arguments) case_arguments ;;
  farewell-stays) case_farewell_stays ;;
  quit-keys) case_quit_keys ;;
  pause) case_pause ;;
  busy-machine) case_busy_machine ;;
  pictures) case_pictures ;;
  jumps) case_jumps ;;
  window) case_window ;;
  modifiers) case_modifiers ;;
  quiet-start) case_quiet_start ;;
  sound-keys) case_sound_keys ;;
  messages) case_messages ;;
  space-ending-stays) case_space_ending_stays ;;
  flash-warning) case_flash_warning ;;
  calm) case_calm ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "PASS: $case_name"
