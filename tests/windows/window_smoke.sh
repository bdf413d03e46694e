#!/usr/bin/env bash
# The Windows zip as a player gets it: unpacked, keno.exe started by Wine on an X server of its
# own, a whole run played with keys (title, sound screen, bet, marks, a game, quit through the
# scorecard and the exit picture), the scorecard found in %APPDATA%\glimra-keno. Prints the time from start to the
# first window.
#
# Usage: window_smoke.sh WINDOWS_BUILD
set -euo pipefail

BUILD=$(realpath "$1")
HERE=$(dirname "$0")
# shellcheck source=../support/window_session.bash
source "$HERE/../support/window_session.bash"
# shellcheck source=../support/wine_session.bash
source "$HERE/../support/wine_session.bash"
ZIP=$(ls "$BUILD"/glimra-keno-*-windows-x64.zip 2>/dev/null | head -1 || true)
need_wine windows_window_smoke "${ZIP:-$BUILD/glimra-keno-VERSION-windows-x64.zip}"
need_window_tools windows_window_smoke xdotool xwd convert compare python3

begin_wine_session windows_window_smoke
step() { echo "windows_window_smoke: [${SECONDS}s] $*"; }
step "Wine prefix made in $WINE_BOOT_SECONDS s"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$ZIP" "$WORK/unpacked"
GAME=$(ls -d "$WORK"/unpacked/glimra-keno-*-windows-x64)
# No sound card here: the game's sound question is answered "off" below anyway.
export SDL_AUDIODRIVER=dummy

# Started from a folder that is not the game's, as a double click in Explorer may be.
start=$EPOCHREALTIME
(cd "$WORK" && exec wine "$GAME/keno.exe" >"$WORK/keno.out" 2>"$WORK/keno.err") &
KENO_PID=$!
WINDOW=""
for _ in $(seq 300); do
  WINDOW=$(xdotool search --name "^Brassmoor's New Glimra Keno$" 2>/dev/null | head -1) || true
  [ -n "$WINDOW" ] && break
  kill -0 "$KENO_PID" 2>/dev/null || fail "keno.exe ended before its window appeared"
  sleep 0.05
done
[ -n "$WINDOW" ] || fail "no window appeared in 15 s"
step "first window $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}') s after start"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true

capture() { xwd -silent -id "$WINDOW" | convert xwd:- -type TrueColor "PNG24:$1"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# press KEY NAME: sends KEY, then waits until the window's picture has changed and held still
# for a second, and keeps it as NAME.png.
press() {
  local key=$1 name=$2 before="$WORK/before.png" now="$WORK/$2.png" previous="$WORK/previous.png"
  capture "$before"
  xdotool key --window "$WINDOW" "$key"
  cp "$before" "$previous"
  local same=0
  for _ in $(seq 120); do
    sleep 0.25
    kill -0 "$KENO_PID" 2>/dev/null || fail "keno.exe ended while waiting for $name"
    capture "$now"
    if [ "$(differing_pixels "$previous" "$now")" = 0 ] &&
      [ "$(differing_pixels "$before" "$now")" != 0 ]; then
      same=$((same + 1))
      [ "$same" -ge 4 ] && { step "$name"; return; }
    else
      same=0
    fi
    cp "$now" "$previous"
  done
  fail "the window did not settle after $key (for $name)"
}

# The title picture holds for a few seconds; a key ends it.
sleep 1
press Return sound_screen
press d bet_prompt
press 3 marking
press space marked
press Return played
press Escape scorecard
press Return exit_picture
xdotool key --window "$WINDOW" Return 2>/dev/null || true
wait_for_end 150 "the exit picture"
[ "$KENO_STATUS" = 0 ] || fail "keno.exe ended with status $KENO_STATUS"
scorecard="$(wine_appdata)/glimra-keno/SCORECRD.BMR"
[ -s "$scorecard" ] || fail "no scorecard in %APPDATA%\\glimra-keno"
[ ! -e "$GAME/SCORECRD.BMR" ] || fail "the scorecard went beside the program, not to %APPDATA%"
step "scorecard in %APPDATA%\\glimra-keno ($(stat -c %s "$scorecard") bytes)"
