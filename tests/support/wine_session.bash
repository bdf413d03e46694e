# Shell pieces for the tests of the Windows build under Wine: a Wine prefix of the test's own in
# a temporary folder, an X server on a free display, a Wine server of our own, and all of them
# stopped by process id when the script ends. Source it after window_session.bash.

# need_wine NAME EXE: skips the test (status 77) when Wine or Xvfb is missing or the Windows
# build (make windows) has not made EXE.
need_wine() {
  local tool
  for tool in wine wineserver Xvfb; do
    if ! command -v "$tool" >/dev/null; then
      echo "$1: skipped ($tool is not installed; make deps installs it)"
      exit 77
    fi
  done
  if [ ! -f "$2" ]; then
    echo "$1: skipped ($2 is missing; make windows builds it)"
    exit 77
  fi
}

# begin_wine_session NAME: a work folder (WORK, as begin_session), an X server (XVFB_PID), a new
# Wine prefix WORK/prefix with its server (WINESERVER_PID). No dialog ever opens: no debug
# output, and the Mono and Gecko installers a new prefix offers are left out. Fails when
# something does not come up; WINE_BOOT_SECONDS is how long the prefix took to make.
begin_wine_session() {
  begin_session "$1"
  WINESERVER_PID=""
  trap end_wine_session EXIT
  export WINEPREFIX="$WORK/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$WINEPREFIX"
  start_xvfb "$WORK" 1280x1024 || fail "Xvfb did not start"
  # Our own server, in the foreground of a background job so that its process id is ours; it
  # stays while the session runs, so each program starts at once.
  wineserver --foreground --persistent >"$WORK/wineserver.log" 2>&1 &
  WINESERVER_PID=$!
  # Ready once its socket is in the folder it works in (where that is differs between builds
  # of Wine); a program started before then would start a server of its own.
  local ready=""
  for _ in $(seq 100); do
    kill -0 "$WINESERVER_PID" 2>/dev/null || fail "wineserver ended: $(cat "$WORK/wineserver.log")"
    if [ -S "$(readlink "/proc/$WINESERVER_PID/cwd" 2>/dev/null)/socket" ]; then
      ready=1
      break
    fi
    sleep 0.1
  done
  [ -n "$ready" ] || fail "wineserver made no socket in 10 s"
  local start=$EPOCHREALTIME
  wine wineboot --init >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$WORK/wineboot.log")"
  WINE_BOOT_SECONDS=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}')
}

# The prefix's %APPDATA% as a Linux path.
wine_appdata() {
  echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
}

# end_wine_session: the program (KENO_PID) and every process of the prefix asked to end by our
# server (wineserver -k talks to the prefix's own server only), the server waited for and
# killed by its id when it does not end, then the X server; the work folder removed.
end_wine_session() {
  if [ -n "${WINESERVER_PID:-}" ]; then
    [ -n "${KENO_PID:-}" ] && kill "$KENO_PID" 2>/dev/null
    stop_by_id "$WINESERVER_PID" wineserver -k
    WINESERVER_PID=""
  fi
  end_session
}
