#!/bin/bash
# Plays the first scene of the sample game in the real program under Xvfb with real X input
# (xdotool) and takes the README's screenshots from its window: the title, a scene with two
# characters and text, the backlog and the save dialog. The game runs with -D for the debug
# window, whose label jump reaches the harbour scene where Rize joins Shiori. Not part of ctest.
# Usage: tests/game/xvfb/first_scene.sh BUILD/game OUTPUT_FOLDER   (a Release build's game folder)
set -euo pipefail

source "$(dirname "$0")/../../support/xvfb_game.sh"
xvfb_game_begin "$0" "$@"
# Messages at the fastest speed, pictures at once.
printf '[tavoka]\nFullScreen=0\nMessageWait=3\nDisplaySpeed=1\n' >"$work/tavoka.ini"

shot() {
  sleep "${2:-1}"
  import -window "$win" "$out/$1.png"
}
# Turns n pages with clicks in the picture, away from the window's buttons.
pages() {
  for _ in $(seq "$1"); do click 400 300; done
}

start_tavoka -W -D
sleep 1
# The logo: a click shows it whole, another ends its hold; then its fade out and the title's in.
click 400 300
click 400 300
sleep 3
shot title_screen

# The title menu at 520,280, buttons 248×40 and 48 apart: new game is the second.
click 644 348
sleep 1
pages 4

# The window's buttons at x 752 to 800 from y 440, 24 apart: the backlog is the first.
pages 3
click 776 452
shot backlog
xdotool click --window "$win" 3
sleep 1

# The save dialog from the menu bar's "シナリオ" menu, slot 01 chosen and a comment typed.
xdotool mousemove --window "$win" 125 10 sleep 0.3 click 1 sleep 0.5
xdotool mousemove --window "$win" 140 62 sleep 0.3 click 1 sleep 0.5  # セーブする(S)
click 300 88   # slot 01
click 330 505  # the comment box
xdotool type --delay 80 "first scene"
shot save_dialog
click 366 531  # cancel

# A scene with two characters: the debug window jumps to the page where Rize joins Shiori.
xdotool mousemove --window "$win" 200 10 sleep 0.3 click 1 sleep 0.5
xdotool mousemove --window "$win" 200 40 sleep 0.3 click 1 sleep 0.5  # 変数表示
click 420 264  # the label box beside "ラベル名"
xdotool type --delay 80 "DAY_AB_BOTH"
click 271 291  # ジャンプ, served when the page wait ends
sleep 1
pages 3
shot scene_two_characters
stop_tavoka
echo "screenshots in $out"
