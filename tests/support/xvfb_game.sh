# Shared by the scripts that play the sample game under Xvfb with real X input (xdotool).
# Source it after `set -euo pipefail`, then call `xvfb_game_begin "$0" "$@"` with the script's
# arguments BUILD/game OUTPUT_FOLDER: without a display the script runs again under xvfb-run;
# then game, out and work (an empty folder that gets a copy of the program and its archives) are
# set, and the game's process and work are removed at exit. `start_tavoka ARGS...` starts the copy
# in work and finds its window ($win, $pid), `stop_tavoka` ends it, `click X Y` clicks picture
# coordinates (below the menu bar).

xvfb_game_begin() {
  local script=$1
  shift
  if [ -z "${DISPLAY:-}" ]; then
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/deps.sh"
    tavoka_install_deps "${TAVOKA_XVFB_PACKAGES[@]}"
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$script" "$@"
  fi
  game=$(realpath "$1")
  out=$(realpath "$2")
  work=$(mktemp -d)
  pid=""
  trap xvfb_game_cleanup EXIT
  cp "$game"/tavoka "$game"/*.vqx "$work"/
}

xvfb_game_cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}

bar=22  # the menu bar above the picture

click() {  # picture coordinates
  xdotool mousemove --window "$win" "$1" $(($2 + bar)) sleep 0.3 click 1 sleep 0.5
}

start_tavoka() {
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec ./tavoka "$@" \
    >"$work/out" 2>"$work/err") &
  pid=$!
  win=$(xdotool search --sync --class tavoka | head -1)
}

stop_tavoka() {
  kill -KILL "$pid"  # a plain TERM asks the close question in the window
  wait "$pid" 2>/dev/null || true
  pid=""
}
