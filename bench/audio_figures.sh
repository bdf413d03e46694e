#!/usr/bin/env bash
# The window against real sound servers, beside the same window without audio, in one run:
# a PulseAudio server and a PipeWire server of its own (each with a null sink, one after the
# other), the game in a virtual X server at 640x480.
#  - idle: the game's processor time at the bet prompt once its device has closed;
#  - key to sound: a refused key on the marking screen (its tune) after 1 s, 2.5 s and 30 s of
#    silence, each beside a plain client's tone (pacat) in the same recording, and 1 s after a
#    key that plays nothing (Home), the onset read from the sink's monitor;
#  - key to screen: arrow keys on the marking screen, 1 s and 0.1 s apart;
#  - tones heard of tones asked: tests/window_tones.sh, which records at the default and at a
#    5 ms recorder latency.
# usage: bench/audio_figures.sh [BUILD_DIR] [COUNT]   (defaults: build, 30)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
count=${2:-30}
# shellcheck source=../tests/support/window_session.bash
source "$here/../tests/support/window_session.bash"
# shellcheck source=../tests/support/pulse_session.bash
source "$here/../tests/support/pulse_session.bash"
# shellcheck source=../tests/support/pipewire_session.bash
source "$here/../tests/support/pipewire_session.bash"
for tool in Xvfb xdotool pulseaudio pacat python3; do
  command -v "$tool" >/dev/null || { echo "audio figures: $tool is missing (make deps)"; exit 1; }
done

work=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  stop_pulse
  stop_pipewire
  rm -rf "$work"
}
trap cleanup EXIT
copy_game_data "$build/game" "$work/game"
start_xvfb "$work" 1280x1024 || { echo "audio figures: Xvfb did not start"; exit 1; }
cd "$work/game"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
latency() { python3 "$here/key_latency.py" "$@"; }

# One pass with the given SDL audio driver (none: no device at all).
measure() {
  local driver=$1 label=$2 window c0 c1 t0 t1
  rm -f SCORECRD.BMR SAVESCN.BMR
  SDL_AUDIODRIVER=$driver "$build/game/keno" --window --scale 1 >"$work/keno.out" 2>&1 &
  game=$!
  window=$(xdotool search --sync --pid "$game" | head -1)
  sleep 7  # the title picture's 5 s pause
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Return  # sound on
  sleep 5  # the sound has ended and been played out: the device closes
  c0=$(cpu_ticks); t0=$(date +%s.%N)
  sleep 10
  c1=$(cpu_ticks); t1=$(date +%s.%N)
  echo "$label: idle at the bet prompt: $(awk -v c=$((c1 - c0)) -v a="$t0" -v b="$t1" -v hz="$ticks" \
    'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }') % of one core over 10 s (target <= 1 %)"
  xdotool key --window "$window" 3
  sleep 3
  if [ "$driver" = pulseaudio ]; then
    KEY_LATENCY_PLAIN=1 latency sound "$window" 10 1 "$PULSE_MONITOR" x | sed "s/^/$label: /"
    KEY_LATENCY_PLAIN=1 latency sound "$window" 10 2.5 "$PULSE_MONITOR" x | sed "s/^/$label: /"
    KEY_LATENCY_PLAIN=1 latency sound "$window" 3 30 "$PULSE_MONITOR" x | sed "s/^/$label: /"
    echo "$label: $(latency sound "$window" 10 1.5 "$PULSE_MONITOR" x Home 1)"
  fi
  echo "$label: $(latency screen "$window" "$count" 1 Right Left) (target median <= 5, p95 <= 17)"
  echo "$label: $(latency screen "$window" "$count" 0.1 Right Left) (target median <= 5, p95 <= 17)"
  grep -h "keno:" "$work/keno.out" | sed "s/^/$label: the game said: /" || true
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
}

measure none "no audio"
if start_pulse "$work"; then
  measure pulseaudio "PulseAudio"
  stop_pulse
else
  echo "PulseAudio: skipped, the server did not start"
fi
if start_pipewire "$work"; then
  measure pulseaudio "PipeWire"
  stop_pipewire
else
  echo "PipeWire: skipped: $PIPEWIRE_WHY"
fi
bash "$here/../tests/window_tones.sh" "$build/game/keno" "$build/game" | grep -E "heard|skipped|FAIL" || true
echo "machine load while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
