#!/usr/bin/env bash
# CPU of the window while tunes play: starts the game in a virtual X server with SDL's
# file-writing audio driver (it runs the audio thread and the synthesiser at the pace of a real
# device), answers the sound question with ENTER, then at the bet prompt presses a refused key
# every 0.3 s, each of which plays the two-note tune of effect 4 (0.25 s). Reports the game's
# processor time over that stretch as a share of one core, and the same for a quiet stretch.
# usage: bench/sound_cpu.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
# shellcheck source=../tests/support/window_session.bash
source "$here/../tests/support/window_session.bash"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
copy_game_data "$build/game" "$work"
start_xvfb "$work" 1024x768 || { echo "sound CPU: Xvfb did not start"; exit 1; }
pids+=("$XVFB_PID")
cd "$work"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$build/game/keno" >/dev/null 2>&1 &
game=$!
pids+=("$game")
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
share() {  # processor ticks used, wall start and end
  awk -v t="$1" -v a="$2" -v b="$3" -v hz="$ticks" \
    'BEGIN { printf "%.2f %% of one core", 100 * t / hz / (b - a) }'
}

sleep 7  # the title picture's 5 s pause, and the window settling
window=$(xdotool search --sync --pid "$game" | head -1)
xdotool key --window "$window" Return
sleep 1

c0=$(cpu); t0=$(date +%s.%N)
sleep 5
c1=$(cpu); t1=$(date +%s.%N)
echo "quiet at the bet prompt: $(share $((c1 - c0)) "$t0" "$t1")"

c0=$(cpu); t0=$(date +%s.%N)
for _ in $(seq 20); do
  xdotool key --window "$window" x
  sleep 0.3
done
c1=$(cpu); t1=$(date +%s.%N)
echo "20 tunes of effect 4 played: $(share $((c1 - c0)) "$t0" "$t1")"

# A check that the tunes went through the audio thread: how much of the written audio sounds.
python3 - "$work/audio.raw" <<'PY'
import array, sys
a = array.array("f")
with open(sys.argv[1], "rb") as f:
    a.frombytes(f.read())
loud = sum(1 for v in a if v != 0)
print(f"audio device written: {len(a) / 48000:.1f} s, {loud / 48000:.2f} s of it sounding")
PY
