#!/bin/bash
# Takes the README's screenshots of the real game under Xvfb with real X input (xdotool): the
# system settings dialog and the CG album of the sample game, reached from the title through the
# configuration and extra menus. A system data file written here makes three pictures seen.
# Usage: tests/script/xvfb/screenshots.sh BUILD/game OUTPUT_FOLDER
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
game=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$game"/tavoka "$game"/*.vqx "$work"/
printf '[tavoka]\nFullScreen=0\n' >"$work/tavoka.ini"
# save00.dat: no save cursor, the hero's names, no page read; no scene flag; seen E01 E02 E03.
python3 - "$work/save00.dat" <<'PY'
import struct, sys
name = lambda s: s.encode("cp932").ljust(64, b"\0")
body = struct.pack("<i", -1) + name("灯野") + name("湊") + bytes(2048)
body += b"\0" + b"".join(n + b"\0" for n in (b"E01", b"E02", b"E03")) + b"\0"
open(sys.argv[1], "wb").write(body)
PY

bar=22  # the menu bar above the picture
click() {  # picture coordinates
  xdotool mousemove --window "$win" "$1" $(($2 + bar)) sleep 0.3 click 1 sleep 0.5
}

start_game() {
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec ./tavoka -W >"$work/out" 2>"$work/err") &
  pid=$!
  win=$(xdotool search --sync --class tavoka | head -1)
  sleep 1
  # The logo: a click shows it whole, another ends its hold; then its fade out and the title's in.
  click 400 300
  click 400 300
  sleep 3
}

stop_game() {
  kill -KILL "$pid"  # a plain TERM asks the close question in the window
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The title menu sits at 520,280; each button is 248×40, 48 apart.
start_game
click 644 444  # configuration
click 644 300  # system settings
sleep 1
import -window "$win" "$out/settings_dialog.png"
stop_game

start_game
click 644 492  # extra
click 644 300  # CG album
xdotool mousemove --window "$win" 180 $((200 + bar))  # hover over the first picture
sleep 1
import -window "$win" "$out/cg_album.png"
stop_game
echo "screenshots in $out"
