#!/usr/bin/env bash
# The first run as a player meets it, on a virtual X display: scripts/play.sh
# (extra arguments go to the game) opens the window, a picture of the screen
# is taken after WAIT seconds, then the game is asked to close the way a
# window manager or a logout does (SIGTERM becomes SDL's quit event, as the
# close button's request does) and must exit cleanly. Needs Xvfb (scripts/deps.sh test installs it).
#
#   tools/window_check/first_run.sh [game arguments...]
#   SCREEN=1280x720x24 WAIT=6 OUT=/tmp/first_run.png PLAYER_HOME=/tmp/home tools/window_check/first_run.sh --portrait
#
# PLAYER_HOME (default: a fresh temporary folder) is the player's home, so the
# preferences go to $PLAYER_HOME/.local/share/pinlight/prefs.json.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
screen=${SCREEN:-1280x720x24}
wait_s=${WAIT:-6}
out=${OUT:-/tmp/pinlight_first_run.png}
work=$(mktemp -d)
home=${PLAYER_HOME:-$work/home}
mkdir -p "$home"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "$screen" -fbdir "$work" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done

# The game's environment: only the display and the player's home.
env -u WAYLAND_DISPLAY -u XDG_DATA_HOME DISPLAY=":$display" HOME="$home" \
  "$repo/scripts/play.sh" "$@" >"$work/game.log" 2>&1 &
game_pid=$!
# play.sh builds first; the clock starts when the window is up.
for _ in $(seq 600); do
  grep -q "render:" "$work/game.log" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.5
done
sleep "$wait_s"
if ! kill -0 "$game_pid" 2>/dev/null; then
  cat "$work/game.log"
  echo "FAIL: the game ended before the picture was taken"
  exit 1
fi
python3 "$repo/tools/window_check/xwd_to_png.py" "$work/Xvfb_screen0" "$out"
# Not SIGINT: a background job of a script starts with SIGINT ignored.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
cat "$work/game.log"
echo "screen: $out"
[ "$status" -eq 0 ] || { echo "FAIL: the game exited with status $status after the window was closed"; exit 1; }
grep -q "^\[info\] window: .* frames in" "$work/game.log" || { echo "FAIL: no clean end of the window run"; exit 1; }
echo "ok: the window opened, was drawn and closed cleanly"
