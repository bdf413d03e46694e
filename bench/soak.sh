#!/usr/bin/env bash
# Soak: headless games with sound on, F1 and F2 (every tenth game new numbers), watching the
# resident memory of the process from the first tenth of the run to the end, and the games
# played per second; then, when a sanitizer build exists (make test-sanitize builds
# build-asan), 2,000 of the same games under LeakSanitizer, which fails on any leak.
# usage: bench/soak.sh [BUILD_DIR] [GAMES]   (default: build, 10000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
games=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$build/game" -maxdepth 1 -type f ! -name keno -exec cp {} "$work" \;
cd "$work"

# ENTER: sound on, so every tone goes through the recorder; the first ticket of ten spots.
script() {
  echo "ENTER 5 SPACE RIGHT SPACE RIGHT SPACE RIGHT SPACE RIGHT SPACE DOWN SPACE LEFT SPACE LEFT SPACE LEFT SPACE LEFT SPACE ENTER"
  for ((g = 2; g <= $1; g++)); do
    if ((g % 10 == 0)); then echo "F2 5 SPACE RIGHT SPACE ENTER"; else echo "F1 5"; fi
  done
  echo "ESC x"
}
script "$games" >soak.keys
script 2000 >lsan.keys

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

start=$(date +%s.%N)
"$build/game/keno" --headless --script soak.keys --state state.json &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  r=$(rss "$pid")
  [ -n "$r" ] && samples+=("$r")
  sleep 0.2
done
wait "$pid" || true
end=$(date +%s.%N)
played=$(grep -o '"gamesPlayed": [0-9]*' state.json | grep -o '[0-9]*$')
n=${#samples[@]}
if ((n < 3)); then
  echo "soak: run too short to sample ($n samples)"
else
  first=${samples[$((n / 10))]}
  max=$first
  for s in "${samples[@]:$((n / 10))}"; do ((s > max)) && max=$s; done
  echo "soak: $played games with sound in $(awk "BEGIN {printf \"%.1f\", $end - $start}") s wall, $(awk "BEGIN {printf \"%d\", $played / ($end - $start)}") games/s (target >= 5000 games/s)"
  echo "soak: resident memory after the first tenth ${first} kB, highest later ${max} kB (target < 20480 kB), growth $((max - first)) kB (target < 1024 kB)"
fi

asan="$here/../build-asan/game/keno"
if [ -x "$asan" ]; then
  if ASAN_OPTIONS=detect_leaks=1 "$asan" --headless --script lsan.keys >/dev/null 2>lsan.txt; then
    echo "soak under LeakSanitizer: no leak"
  else
    status=$?
    if grep -q 'LeakSanitizer' lsan.txt; then
      echo "soak under LeakSanitizer: LEAKS"; head -30 lsan.txt
    else
      echo "soak under LeakSanitizer: ended with status $status, no leak reported"
    fi
  fi
else
  echo "soak under LeakSanitizer: skipped (no build-asan; run make test-sanitize first)"
fi
