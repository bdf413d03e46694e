#!/usr/bin/env bash
# The Windows program plays exactly as the Linux one: the same headless runs (the golden
# screens' scripts and a table of random runs with damaged and missing files) by both, with
# every screenshot, sound log, state report, scorecard and exit status compared byte for byte.
#
# Usage: same_as_linux.sh KENO_BINARY GAME_DIR WINDOWS_BUILD [RANDOM_RUNS]
set -euo pipefail

KENO=$(realpath "$1")
GAME_DIR=$(realpath "$2")
BUILD=$(realpath "$3")
HERE=$(realpath "$(dirname "$0")")
# shellcheck source=../support/window_session.bash
source "$HERE/../support/window_session.bash"
# shellcheck source=../support/wine_session.bash
source "$HERE/../support/wine_session.bash"
need_wine windows_same_as_linux "$BUILD/game/keno.exe"

begin_wine_session windows_same_as_linux
# The Windows program as a command like the Linux one, in a folder of its own: Windows reads
# data files missing from the game folder beside the program, as Linux does from the installed
# data folder, and neither may hold them here.
mkdir "$WORK/bin" "$WORK/program"
cp "$BUILD/game/keno.exe" "$BUILD/game/SDL2.dll" "$WORK/program/"
cat >"$WORK/bin/keno" <<WRAPPER
#!/usr/bin/env bash
exec wine "$WORK/program/keno.exe" "\$@"
WRAPPER
chmod +x "$WORK/bin/keno"
python3 "$HERE/same_as_linux.py" "$KENO" "$WORK/bin/keno" "$WORK/program" "$GAME_DIR" \
  "$HERE/../golden" \
  "${4:-100}" || fail "the Windows program played differently"
