# A PulseAudio sound server of the test's own, with one null sink, so the window plays through a
# real server without a sound card and without touching the desktop's server. Source it; it
# defines functions only.
#
#   start_pulse WORK_DIR   starts the server in WORK_DIR/pulse, exports PULSE_SERVER,
#                          PULSE_RUNTIME_PATH and XDG_RUNTIME_DIR for the programs started
#                          after it, sets PULSE_PID and PULSE_MONITOR (the sink's monitor,
#                          for parecord). Returns 1 when the server does not answer.
#   stop_pulse             stops that server by its process id.

start_pulse() {
  local dir="$1/pulse"
  mkdir -p "$dir/runtime" "$dir/state"
  chmod 700 "$dir/runtime"
  export XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime"
  export PULSE_STATE_PATH="$dir/state" PULSE_CONFIG_PATH="$dir/state"
  export PULSE_SERVER="unix:$dir/runtime/native"
  # -n: no default configuration, only the modules named here; no idle exit; root is allowed
  # to run a per-user server in a container, with a warning.
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --log-target=stderr --log-level=warn \
    -L "module-null-sink sink_name=keno_sink rate=48000" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" >"$dir/server.log" 2>&1 &
  PULSE_PID=$!
  PULSE_MONITOR=keno_sink.monitor
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "pulse_session: the server did not answer: $(cat "$dir/server.log")" >&2
  stop_pulse
  return 1
}

stop_pulse() {
  if [ -n "${PULSE_PID:-}" ]; then
    kill "$PULSE_PID" 2>/dev/null || true
    wait "$PULSE_PID" 2>/dev/null || true
  fi
  PULSE_PID=""
}
