#!/usr/bin/env bash
# Figures of the window as a player meets it, on a 1920x1080 virtual screen (Xvfb) with a window
# manager (openbox):
#  - time from start to the first presented frame (median of RUNS starts);
#  - key to screen: an arrow key moving the ticket cursor until the window's content changes,
#    median and 95th percentile of 60 keys, the measuring cost subtracted (see
#    window_latency.py); target <= 16.7 ms, one refresh;
#  - processor time while the game waits for a key on the board, fullscreen, over 20 s, as a
#    share of one core; target <= 1 %.
# Both fullscreen (sharp scaling to 1440x1080) and a window at twice the size (whole pixels).
# usage: bench/window_latency.sh [BUILD_DIR] [RUNS]   (defaults: build, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/support/window_session.bash
source "$here/../tests/support/window_session.bash"
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
for tool in Xvfb openbox python3; do
  command -v "$tool" >/dev/null || { echo "window latency: $tool is missing (make deps)"; exit 1; }
done
probe="$here/window_latency.py"

work=$(mktemp -d)
game=""
WM_PID=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
copy_game_data "$build/game" "$work/game"
start_xvfb "$work" 1920x1080 || { echo "window latency: Xvfb did not start"; exit 1; }
start_openbox "$work" || { echo "window latency: openbox did not start"; exit 1; }
export SDL_AUDIODRIVER=dummy
cd "$work/game"

# Starts the game with the given options; sets game and prints the first frame's time.
start() {
  local out
  out=$(python3 "$probe" first-frame "$build/game/keno" "$@")
  game=$(awk '/^pid/ {print $2}' <<<"$out")
  awk '/^first_frame_s/ {print $2}' <<<"$out"
}
stop() {
  kill "$game" 2>/dev/null || true
  while kill -0 "$game" 2>/dev/null; do sleep 0.1; done
  game=""
  rm -f SCORECRD.BMR SAVESCN.BMR
}

for config in "fullscreen:--fullscreen" "window x2:--window --scale 2"; do
  label=${config%%:*}
  # shellcheck disable=SC2206
  options=(${config#*:})
  times=()
  for _ in $(seq "$runs"); do
    times+=("$(start "${options[@]}")")
    stop
  done
  echo "$label: first frame $(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)] * 1000}') ms (median of $runs starts; $(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' '| awk '{print $1 * 1000 "-" $NF * 1000}') ms)"
  start "${options[@]}" >/dev/null
  # A key ends the title picture (or, pressed later, only beeps at the sound question); then
  # sound off and a bet of 3: the board with its cursor.
  python3 "$probe" quiet "$game" 2
  python3 "$probe" press "$game" x
  python3 "$probe" quiet "$game" 1
  python3 "$probe" press "$game" d
  python3 "$probe" quiet "$game" 1
  python3 "$probe" press "$game" 3
  python3 "$probe" quiet "$game" 1
  echo "$label: $(python3 "$probe" keys "$game" Right,Left 60)"
  if [ "$label" = fullscreen ]; then
    ticks=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$game/stat")
    sleep 20
    after=$(awk '{print $14 + $15}' "/proc/$game/stat")
    echo "$label: CPU while waiting for a key $(awk -v t=$((after - before)) -v hz="$ticks" \
      'BEGIN {printf "%.2f", t / hz / 20 * 100}') % of a core over 20 s (target <= 1 %)"
  fi
  stop
done
