#!/usr/bin/env bash
# Sound figures of a played game: runs the game headless on its virtual clock with a key
# script that bets, marks, plays, opens the statistics and quits, renders its sound to a WAV
# and measures pitch and timing from it (bench/sound_analyse.py).
# usage: bench/sound_figures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$build/game" -maxdepth 1 -type f ! -name keno -exec cp {} "$work" \;
cd "$work"
set +e
"$build/game/keno" --headless --script "$here/sound_game.keys" --sound-log sound.log --wav sound.wav
status=$?
set -e
# 0: the game quit; 3: the script ran out first. Either way the sound is written.
if [ "$status" != 0 ] && [ "$status" != 3 ]; then
  echo "the game ended with status $status" >&2
  exit 1
fi
python3 "$here/sound_analyse.py" sound.log sound.wav
