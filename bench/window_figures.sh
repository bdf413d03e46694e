#!/usr/bin/env bash
# Figures of the real window, in a virtual X server (Xvfb):
#  - processor time while the game waits for a key at the sound option screen, over 20 s
#    stretches (median of RUNS), as a share of one core, from /proc/PID/stat; target <= 1 %;
#  - resident memory (VmRSS now and VmHWM, the peak) after a whole game has been played with
#    the statistics screen opened; target <= 64 MB.
# The audio device is SDL's file-writing driver, which runs the audio thread at a real device's
# pace, so the figures include the speaker's work.
# usage: bench/window_figures.sh [BUILD_DIR] [RUNS]   (defaults: build, 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/support/window_session.bash
source "$here/../tests/support/window_session.bash"
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "window figures: need Xvfb and xdotool (make deps)"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
copy_game_data "$build/game" "$work"
start_xvfb "$work" 1280x1024 || { echo "window figures: Xvfb did not start"; exit 1; }
pids+=("$XVFB_PID")

cd "$work"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
status_kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$game/status"; }

# Starts the game with the given SDL audio driver and waits for the sound option screen.
start_game() {
  SDL_AUDIODRIVER=$1 SDL_DISKAUDIOFILE=/dev/null "$build/game/keno" >/dev/null 2>&1 &
  game=$!
  pids+=("$game")
  window=$(xdotool search --sync --pid "$game" | head -1)
  sleep 8  # the title picture's 5 s pause; then the sound option screen waits for a key
}

# Shares of one core over $1 stretches of 20 s, sorted, into $sorted; their median into $median.
measure_idle() {
  local shares=() c0 c1 t0 t1
  for _ in $(seq "$1"); do
    c0=$(cpu_ticks)
    t0=$(date +%s.%N)
    sleep 20
    c1=$(cpu_ticks)
    t1=$(date +%s.%N)
    shares+=("$(awk -v c=$((c1 - c0)) -v a="$t0" -v b="$t1" -v hz="$ticks" \
      'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }')")
  done
  sorted=$(printf '%s\n' "${shares[@]}" | sort -n)
  median=$(echo "$sorted" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
}

# The window alone, without an audio device: what the event wait itself costs.
start_game none
measure_idle 1
silent=$median
kill "$game"
wait "$game" 2>/dev/null || true

start_game disk
measure_idle "$runs"

# A whole game: sound off, bet 3, two numbers, play, the statistics and back.
xdotool windowfocus --sync "$window"
xdotool key d
sleep 3
xdotool key 3
sleep 2
xdotool key space Right space Return
sleep 12
xdotool key F3
sleep 2
xdotool key x
sleep 2
[ -f "$work/SAVESCN.BMR" ] || echo "window figures: warning: the game did not reach the statistics screen"
rss=$(status_kb VmRSS)
hwm=$(status_kb VmHWM)

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "ok" : "OVER" }'; }
echo "window: CPU waiting for a key: $median % of one core (median of $runs x 20 s: $(echo "$sorted" | paste -sd' '); target <= 1 %) $(verdict "$median" 1)"
echo "  the same without an audio device: $silent % of one core (one run of 20 s)"
echo "window: resident memory after a game: $((rss / 1024)) MB, peak $((hwm / 1024)) MB (target <= 64 MB) $(verdict "$hwm" 65536)"
echo "machine load while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
