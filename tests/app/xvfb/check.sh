#!/bin/bash
# Checks the real game window under Xvfb with real X input (XTEST, through xdotool), with
# shell_window_probe standing in for the game:
#  - beside a window manager (openbox, so that the close button is a real one) and without one:
#    the close button, the menu's 終了(X) and SIGTERM each bring up the close question inside
#    the window; No goes on, Yes ends the program with the settings written;
#  - starting in full screen with and without a window manager: the window really covers the
#    screen, the picture's place and the pointer's mapping follow it, and Alt+Enter goes back to
#    the window.
# Usage: tests/app/xvfb/check.sh PATH/TO/shell_window_probe   (installs openbox when missing)
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
probe=$(realpath "$1")
command -v openbox >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends openbox
work=$(mktemp -d)
wm=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
title="Velmaris・体験版"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

start_wm() { openbox >/dev/null 2>&1 & wm=$!; sleep 1; }
stop_wm() { kill "$wm"; wait "$wm" 2>/dev/null || true; wm=""; sleep 0.5; }

# Waits until the probe's output holds pattern at least count times.
wait_for() {
  local pattern=$1 count=${2:-1}
  for _ in $(seq 100); do
    [ "$(grep -c -- "$pattern" "$work/out" || true)" -ge "$count" ] && return 0
    sleep 0.1
  done
  return 1
}

start_probe() {
  printf '[tavoka]\nFullScreen=%s\n' "$1" >"$work/tavoka.ini"
  # The X, GL and D-Bus libraries keep allocations to the end: no leak report for them.
  ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$probe" "$work/tavoka.ini" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for '^ready' || { fail "the probe did not start"; cat "$work/err"; return 1; }
  sleep 0.5
}

# The window's client area on the screen: x y width height.
window_area() {
  xwininfo -name "$title" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

click_at_window() {
  read -r ox oy _ _ < <(window_area)
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
}

# Answers the n-th close question with yes or no by a click on its button.
answer() {
  local n=$1 button=$2
  wait_for '^box 終了' "$n" || { fail "no close question ($n)"; return 1; }
  sleep 0.2
  read -r _ _ bx by < <(grep "^button $button " "$work/out" | tail -1)
  click_at_window "$bx" "$by"
}

ask() {
  case $1 in
    close-button)
      read -r ox oy w _ < <(window_area)
      xdotool mousemove $((ox + w - 10)) $((oy - 11)) click 1 ;;  # openbox's close button
    menu)
      click_at_window 44 11  # "システム"
      sleep 0.5
      click_at_window 37 162 ;;  # "終了(X)"
    SIGTERM) kill -TERM "$pid" ;;
  esac
}

finish() {
  wait_for '^settings written' || { fail "$1: the settings were not written"; return 1; }
  local rc=0
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" = 0 ] || fail "$1: exit code $rc"
  grep -q '^SkipFrame=' "$work/tavoka.ini" || fail "$1: the settings file lacks what is written at exit"
}

check_close() {
  local path=$1 when=$2
  start_probe 0 || return
  ask "$path"
  answer 1 no
  sleep 1
  if kill -0 "$pid" 2>/dev/null && ! grep -q '^quit' "$work/out"; then
    pass "$path $when: No goes on"
  else
    fail "$path $when: No ended the program"
  fi
  ask "$path"
  answer 2 yes
  finish "$path" && pass "$path $when: Yes ends the program with the settings written"
}

check_full_screen() {
  local when=$1
  start_probe 1 || return
  read -r ox oy w h < <(window_area)
  [ "$ox $oy $w $h" = "0 0 1024 768" ] || fail "$when: the window is at $ox $oy $w $h, not over the whole screen"
  grep -q '^output 1024 768$' "$work/out" || fail "$when: drawn at $(grep '^output' "$work/out" | head -1)"
  grep -q '^placement 0 0 1024 768$' "$work/out" || fail "$when: $(grep '^placement' "$work/out" | head -1)"
  xdotool mousemove 512 384 click 1
  wait_for '^click' && grep -q '^click 400 300$' "$work/out" || fail "$when: $(grep '^click' "$work/out")"
  xdotool mousemove 10 400 key alt+Return
  wait_for '^placement 0 22 800 600$' || fail "$when: Alt+Enter did not go back to the window"
  sleep 0.5
  read -r _ _ w h < <(window_area)
  [ "$w $h" = "800 622" ] || fail "$when: the window is $w x $h after Alt+Enter"
  click_at_window 400 322
  wait_for '^click' 2 && grep '^click' "$work/out" | tail -1 | grep -q '^click 400 300$' ||
    fail "$when: windowed $(grep '^click' "$work/out" | tail -1)"
  kill -TERM "$pid"
  answer 1 yes
  finish "$when" && grep -q '^FullScreen=0' "$work/tavoka.ini" || fail "$when: FullScreen not written as 0"
  pass "$when: full screen at start, the pointer and Alt+Enter"
}
start_wm
for path in close-button menu SIGTERM; do check_close "$path" "with a window manager"; done
check_full_screen "with a window manager"
stop_wm
for path in menu SIGTERM; do check_close "$path" "without a window manager"; done
check_full_screen "without a window manager"

[ "$failures" = 0 ] && echo "all checks passed" || { echo "$failures checks failed"; exit 1; }
