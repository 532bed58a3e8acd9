#!/usr/bin/env bash
# The game's cost in a real window: starts Xvfb and the game on level 10's board (the first level
# with no tutorial hint, whose pointing hand is an animation of its own), lets it settle,
# then samples its CPU with pidstat while the board stands still (first from 3 s after start, when
# the background still drifts for its first 20 s, then once it rests), and while a tile is dragged
# back and forth along its lane. Stops everything it started.
#   bench/idle_window.sh [GAME] [SECONDS]    (default build/quorvel, 30 s per sample)
set -euo pipefail

game=${1:-build/quorvel}
save_tool=$(dirname "$game")/tools/save/quorvel-save
seconds=${2:-30}
for tool in Xvfb pidstat xdotool python3 "$save_tool"; do
  command -v "$tool" >/dev/null || { echo "idle_window: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A player who has reached level 10: a headless start writes the save, the save tool moves it on.
printf 'frames 30\n' >"$work/start.txt"
SDL_AUDIODRIVER=dummy "$game" --headless --data-dir "$work/data" --script "$work/start.txt" >/dev/null
"$save_tool" decode "$work/data/gamestate.dat" >"$work/state.json"
python3 - "$work/state.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["_CurrLevel"] = d["_OpenLevel"] = d["_HelperShownLevel"] = 10
json.dump(d, open(sys.argv[1], "w"))
PY
"$save_tool" encode "$work/state.json" "$work/data/gamestate.dat"
rm -f "$work/data/gamestate.dat.tmp"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

SDL_AUDIODRIVER=dummy "$game" --size 540x960 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
pids=("$game_pid" "${pids[@]}")
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name Quorvel 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "idle_window: no game window" >&2; cat "$work/game.log" >&2; exit 1; }
sleep 3  # start-up and the first screen's animations

# Average %CPU of the game over the sample (pidstat's "Average:" line, %CPU column).
sample() {
  LC_ALL=C pidstat -u -p "$game_pid" 1 "$seconds" |
    awk '/^Average:/ && $0 !~ /%CPU/ { for (i = 1; i <= NF; i++) if (h[i] == "%CPU") print $i }
         /%CPU/ { for (i = 1; i <= NF; i++) h[i] = $i }'
}

echo "still board from 3 s after start, ${seconds} s: $(sample)% of a core"
echo "still board at rest, ${seconds} s: $(sample)% of a core"

# Level 10's middle tile and a point along its lane, in window pixels at 540x960.
xdotool mousemove --window "$window" 269 454 mousedown 1
(
  end=$((SECONDS + seconds + 2))
  while [ $SECONDS -lt $end ]; do
    for x in $(seq 269 8 365) $(seq 365 -8 269); do
      xdotool mousemove --window "$window" "$x" $((454 - (x - 269) / 2)) 2>/dev/null || exit 0
      sleep 0.02
    done
  done
) &
pids+=($!)
echo "lane drag, ${seconds} s: $(sample)% of a core"
xdotool mouseup 1 2>/dev/null || true
