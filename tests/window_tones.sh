#!/usr/bin/env bash
# Every tone of the window reaches a real sound server whole: with PulseAudio and with PipeWire
# (each a server of the test's own with a null sink), the sink's monitor recorded once at the
# recorder's default latency (a server then runs seconds behind) and once at 5 ms, the window is
# played through marks, a bet and a whole game with its 20 draw ticks; the tones in the
# recording are counted against the tones the headless runner's sound log lists for the same
# keys. A server that cannot start here is skipped, with the reason (PulseAudio must start).
#
# A stream a server has only just started may be played up to about a second late (PulseAudio's
# null sink with its monitor recorded at the default latency, a plain client's too), so the key
# after the silence that closes the device comes 2.5 s later: a late tone must not run into the
# next one for the count. Tones a server plays twice (a rewound sink's monitor) count twice.
#
# Usage: tests/window_tones.sh KENO_BINARY GAME_DIR
set -euo pipefail

KENO=$(realpath "$1")
GAME_DIR=$(realpath "$2")
HERE=$(realpath "$(dirname "$0")")

# shellcheck source=support/window_session.bash
source "$HERE/support/window_session.bash"
need_window_tools window_tones xdotool python3 pulseaudio pactl parecord
# shellcheck source=support/pulse_session.bash
source "$HERE/support/pulse_session.bash"
# shellcheck source=support/pipewire_session.bash
source "$HERE/support/pipewire_session.bash"

begin_session window_tones
step() { echo "window_tones: [${SECONDS}s] $*"; }
RECORDER=""
stop_servers() {
  [ -n "$RECORDER" ] && kill "$RECORDER" 2>/dev/null && wait "$RECORDER" 2>/dev/null
  RECORDER=""
  stop_pulse
  stop_pipewire
}
trap 'stop_servers; end_session' EXIT

# The keys, each with the pause before it; the same for the window and the headless run.
KEYS=(Return 1.5 x 1.5 2 1.5 space 1 Right 1 space 2.5 Right 1 space 2.5 Return 9 Escape)
script=""
for ((i = 0; i < ${#KEYS[@]}; i += 2)); do
  key=${KEYS[i]}
  case $key in Return) key=ENTER ;; space) key=SPACE ;; Right) key=RIGHT ;; Escape) key=ESC ;; esac
  script+="$key "
  [ $((i + 1)) -lt ${#KEYS[@]} ] && script+="wait:${KEYS[i + 1]} "
done
copy_game_data "$GAME_DIR" "$WORK/ref"
echo "$script" >"$WORK/ref/tones.keys"
status=0
(cd "$WORK/ref" && "$KENO" --headless --script tones.keys --sound-log tones.log) || status=$?
[ "$status" = 3 ] || fail "headless run ended with status $status, not 3"

start_xvfb "$WORK" 1024x768 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export SDL_AUDIODRIVER=pulseaudio

# play SERVER LATENCY: one window run recorded by a recorder of that latency ("" the default).
play() {
  local server=$1 latency=$2 out="$WORK/$1-${2:-default}" game="$WORK/game"
  mkdir -p "$out"
  case $server in
    PulseAudio) start_pulse "$out" || fail "pulseaudio did not start" ;;
    PipeWire)
      if ! start_pipewire "$out"; then
        echo "window_tones: PipeWire skipped: $PIPEWIRE_WHY"
        return 0
      fi
      ;;
  esac
  parecord --device="$PULSE_MONITOR" --raw --format=float32le --rate=48000 --channels=1 \
    ${latency:+--latency-msec=$latency} "$out/monitor.raw" &
  RECORDER=$!
  sleep 1
  rm -rf "$game"
  copy_game_data "$GAME_DIR" "$game"
  (cd "$game" && exec "$KENO" --scale 1 >"$out/keno.out" 2>"$out/keno.err") &
  KENO_PID=$!
  find_window "$KENO_PID" || fail "no window appeared"
  sleep 7 # the title picture's 5 s
  for ((i = 0; i < ${#KEYS[@]}; i += 2)); do
    xdotool key "${KEYS[i]}"
    [ $((i + 1)) -lt ${#KEYS[@]} ] && sleep "${KEYS[i + 1]}"
  done
  # Time for a server running 2 s behind to play the last tone, and the recorder to take it.
  sleep 5
  kill -TERM "$KENO_PID"
  wait_for_end 50 "TERM"
  kill -INT "$RECORDER"
  wait "$RECORDER" 2>/dev/null || true
  RECORDER=""
  stop_pulse
  stop_pipewire
  local said
  if said=$(python3 "$HERE/support/count_tones.py" "$WORK/ref/tones.log" "$out/monitor.raw"); then
    step "$server, recorder latency ${latency:-default}: ${said%%$'\n'*}"
  else
    MISSING=1
    step "$server, recorder latency ${latency:-default}: tones missing: $said"
  fi
}
MISSING=0

for server in PulseAudio PipeWire; do
  play "$server" ""
  play "$server" 5
done
[ "$MISSING" = 0 ] || fail "tones missing"
echo "window_tones: passed"
