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
  local numberFile="$1/xvfb.display"
  exec 3>"$numberFile"
  Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp >"$1/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    sleep 0.1
  done
  [ -s "$numberFile" ] || return 1
  export DISPLAY=":$(head -1 "$numberFile")"
}
