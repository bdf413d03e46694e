# Shell pieces shared by the window's end-to-end test and its figures: a fresh game folder and
# an X server of its own. Source it; it defines functions only.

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

# start_xvfb WORK_DIR SIZE: starts Xvfb on a free display (SIZE like 1280x1024), exports
# DISPLAY and sets XVFB_PID. Returns 1 when the server does not come up. The window's settings
# go to WORK_DIR/config too, so a session neither reads nor changes the player's own.
start_xvfb() {
  export XDG_CONFIG_HOME="$1/config"
  local numberFile="$1/xvfb.display" attempt
  # Two servers starting at the same moment (tests run in parallel) can both pick the same
  # free display, and the loser takes the winner's socket with it; a server that cannot be
  # reached is replaced by a new one.
  for attempt in 1 2 3 4 5; do
    exec 3>"$numberFile"
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp >"$1/xvfb.log" 2>&1 &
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
