# Shell pieces shared by the window's end-to-end tests and its figures: the tools a session
# needs, a fresh game folder, an X server of its own, the program's end. Source it; it defines
# functions, and the sanitizers' view of the window's libraries.

# Under the leak checker: the libraries a real window brings in (the message bus, the sound
# server's client) keep buffers of their own to the end of the process. A suppressed leak must
# not count as the program saying something.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")")/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# need_window_tools NAME TOOL...: without Xvfb the session is skipped (a machine set up with
# `make deps-play` only); without one of the TOOLs it fails.
need_window_tools() {
  local name=$1 tool
  shift
  if ! command -v Xvfb >/dev/null; then
    echo "$name: skipped (Xvfb is not installed; make deps installs it)"
    exit 0
  fi
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (make deps)"; exit 1; }
  done
}

# wait_for_end TENTHS WHAT: waits up to TENTHS tenths of a second for the program (KENO_PID)
# to end after WHAT, or fails (the caller's fail); its exit status goes to KENO_STATUS.
wait_for_end() {
  for _ in $(seq "$1"); do
    kill -0 "$KENO_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$KENO_PID" 2>/dev/null && fail "keno did not end within $(($1 / 10)) s of $2"
  KENO_STATUS=0
  wait "$KENO_PID" || KENO_STATUS=$?
  KENO_PID=""
}

# copy_game_data FROM TO: the data files the game ships with, and nothing the game writes.
copy_game_data() {
  mkdir -p "$2"
  for f in "$1"/*; do
    case "$(basename "$f")" in
      SCORECRD.BMR | SAVESCN.BMR) ;;
      *.fon | *.FON | *.GRP | *.BMR) cp "$f" "$2"/ ;;
    esac
  done
}

# find_window PID: sets WINDOW to the program's window, looking for up to 10 s, and gives it
# the keyboard. Returns 1 (WINDOW empty) when the program ends first or no window appears.
find_window() {
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --pid "$1" 2>/dev/null | head -1) || true
    [ -n "$WINDOW" ] && break
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -n "$WINDOW" ] || return 1
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# start_xvfb WORK_DIR SIZE: starts Xvfb on a free display (SIZE like 1280x1024), exports
# DISPLAY and sets XVFB_PID. Returns 1 when the server does not come up. The window's settings
# go to WORK_DIR/config too, so a session neither reads nor changes the player's own.
start_xvfb() {
  export XDG_CONFIG_HOME="$1/config"
  local numberFile="$1/xvfb.display" attempt
  # An X server resets whenever its last client leaves and turns connections away while it
  # does; a session connects and leaves again and again (xdotool, xwd, the game itself), so the
  # server never resets. A server that still cannot be reached is replaced by a new one.
  for attempt in 1 2 3 4 5; do
    exec 3>"$numberFile"
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp -noreset >"$1/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 100); do
      [ -s "$numberFile" ] && break
      sleep 0.1
    done
    if [ -s "$numberFile" ]; then
      export DISPLAY=":$(head -1 "$numberFile")"
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    sleep "0.$((RANDOM % 9 + 1))"
  done
  return 1
}

# start_openbox WORK_DIR: a window manager on DISPLAY (fullscreen needs one), ready to manage
# windows when this returns; sets WM_PID. Returns 1 when it does not come up.
start_openbox() {
  local ready="$1/openbox.ready"
  rm -f "$ready"
  openbox --sm-disable --startup "touch $ready" >"$1/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    [ -e "$ready" ] && return 0
    sleep 0.1
  done
  return 1
}

# begin_session NAME: a work folder (WORK) for a session with no program (KENO_PID), window
# manager (WM_PID) or X server (XVFB_PID) yet. When the script ends, whatever the session
# started is stopped by its process id and WORK removed; KEEP_DIR=DIR keeps a copy of it.
# The script's failures go through fail.
begin_session() {
  SESSION_NAME=$1
  WORK=$(mktemp -d)
  XVFB_PID="" WM_PID="" KENO_PID=""
  trap end_session EXIT
}

# stop_by_id PID [ASK...]: the process asked to end (by ASK, a command, when given; else by
# SIGTERM), given 5 s, then killed by its id and waited for.
stop_by_id() {
  local pid=$1
  shift
  if [ $# -gt 0 ]; then "$@" >/dev/null 2>&1 || true; else kill "$pid" 2>/dev/null || true; fi
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# stop_session: the program asked to end (killed when it has not within 5 s), then the window
# manager and the X server.
stop_session() {
  [ -n "$KENO_PID" ] && stop_by_id "$KENO_PID"
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  KENO_PID="" WM_PID="" XVFB_PID=""
}

end_session() {
  stop_session
  if declare -F stop_pulse >/dev/null; then stop_pulse; fi
  if [ -n "${KEEP_DIR:-}" ]; then
    mkdir -p "$KEEP_DIR" && cp -r "$WORK"/. "$KEEP_DIR"/ && echo "$SESSION_NAME: files in $KEEP_DIR"
  fi
  rm -rf "$WORK"
}

# fail MESSAGE: the session's FAIL line and what the program said on stderr; exit 1.
fail() {
  echo "$SESSION_NAME: FAIL: $*"
  [ -f "$WORK/keno.err" ] && sed 's/^/  keno: /' "$WORK/keno.err"
  exit 1
}
