#!/bin/bash
# Takes the README's screenshots of the real game under Xvfb with real X input (xdotool): the
# system settings dialog and the CG album of the sample game, reached from the title through the
# configuration and extra menus. A system data file written here makes three pictures seen.
# Usage: tests/script/xvfb/screenshots.sh BUILD/game OUTPUT_FOLDER
set -euo pipefail

source "$(dirname "$0")/../../support/xvfb_game.sh"
xvfb_game_begin "$0" "$@"
printf '[tavoka]\nFullScreen=0\n' >"$work/tavoka.ini"
# save00.dat: no save cursor, the hero's names, no page read; no scene flag; seen E01 E02 E03.
python3 - "$work/save00.dat" <<'PY'
import struct, sys
name = lambda s: s.encode("cp932").ljust(64, b"\0")
body = struct.pack("<i", -1) + name("灯野") + name("湊") + bytes(2048)
body += b"\0" + b"".join(n + b"\0" for n in (b"E01", b"E02", b"E03")) + b"\0"
open(sys.argv[1], "wb").write(body)
PY

start_game() {
  start_tavoka -W
  sleep 1
  # The logo: a click shows it whole, another ends its hold; then its fade out and the title's in.
  click 400 300
  click 400 300
  sleep 3
}

# The title menu sits at 520,280; each button is 248×40, 48 apart.
start_game
click 644 444  # configuration
click 644 300  # system settings
sleep 1
import -window "$win" "$out/settings_dialog.png"
stop_tavoka

start_game
click 644 492  # extra
click 644 300  # CG album
xdotool mousemove --window "$win" 180 $((200 + bar))  # hover over the first picture
sleep 1
import -window "$win" "$out/cg_album.png"
stop_tavoka
echo "screenshots in $out"
