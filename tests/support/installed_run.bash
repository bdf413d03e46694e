# A headless game of an installed keno, as a new player starts it: from an empty folder, under
# a fresh HOME. Shared by the install test and the package check. Source it; it defines
# functions only.

# check_installed_run KENO WORK: plays one game and quits; the data must be found without a
# word on stderr, the scorecard must land in HOME's XDG data folder and nothing in the folder
# the game was started from. Prints what is wrong and returns 1 on a fault.
check_installed_run() {
  local keno=$1 work=$2
  mkdir -p "$work/empty" "$work/home"
  echo 'ENTER 5 SPACE RIGHT SPACE ENTER shot:game ESC a' >"$work/play.keys"
  local status=0
  (cd "$work/empty" && env -u XDG_DATA_HOME HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    "$keno" --headless --script "$work/play.keys" --out "$work/shots" \
    >"$work/out.txt" 2>"$work/err.txt") || status=$?
  if [ "$status" != 0 ]; then
    echo "keno ended with status $status: $(cat "$work/err.txt")"
    return 1
  fi
  if [ -s "$work/err.txt" ]; then
    echo "keno said on stderr: $(cat "$work/err.txt")"
    return 1
  fi
  if [ ! -s "$work/home/.local/share/glimra-keno/SCORECRD.BMR" ]; then
    echo "no scorecard in \$HOME/.local/share/glimra-keno: $(ls -R "$work/home")"
    return 1
  fi
  if [ -n "$(ls -A "$work/empty")" ]; then
    echo "files left in the starting folder: $(ls -A "$work/empty")"
    return 1
  fi
  [ -s "$work/shots/game.png" ] || { echo "no screenshot in --out"; return 1; }
}
