#!/usr/bin/env bash
# The game's return per coin, simulated: GAMES headless games of one coin for each spot count,
# their history read back, the mean win per coin set against the exact return that --odds
# prints, in standard errors of the mean (within 3 is the target). Then the speed of a replay:
# a recorded session of the last spot count replayed headless, in games per second.
# usage: bench/record_figures.sh [BUILD_DIR] [GAMES] [SPOTS...]   (default: build, 100000, 1-10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
games=${2:-100000}
shift $(($# > 2 ? 2 : $#))
spots=("$@")
[ ${#spots[@]} -gt 0 ] || spots=(1 2 3 4 5 6 7 8 9 10)
keno="$build/game/keno"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$build/game" -maxdepth 1 -type f ! -name keno -exec cp {} "$work" \;
cd "$work"
"$keno" --odds=csv >odds.csv

for s in "${spots[@]}"; do
  python3 "$here/odds_keys.py" "$s" "$games" >"spots$s.keys"
  rm -f SCORECRD.BMR
  # Each spot count starts at another time of day, so their draws are not the same series.
  start=$(date +%s.%N)
  "$keno" --headless --script "spots$s.keys" --time "$(printf '%02d:17:00' "$s")" \
    --history "spots$s.csv" --record "spots$s.rec" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  python3 - "$s" "spots$s.csv" odds.csv "$start" "$end" <<'PY'
import csv, math, sys
spots, history, odds = int(sys.argv[1]), sys.argv[2], sys.argv[3]
seconds = float(sys.argv[5]) - float(sys.argv[4])
wins = [int(r["win"]) / int(r["coins"]) for r in csv.DictReader(open(history, newline=""))
        if int(r["spots"]) == spots]
exact = next(float(r["return_percent"]) for r in csv.DictReader(open(odds, newline=""))
             if int(r["spots"]) == spots) / 100
n = len(wins)
mean = sum(wins) / n
sd = math.sqrt(sum((w - mean) ** 2 for w in wins) / (n - 1))
se = sd / math.sqrt(n)
z = (mean - exact) / se
print("return, %2d spot%s: %d games, simulated %.4f per coin, exact %.4f, difference %+.2f "
      "standard errors (target within 3)%s; played at %.0f games/s"
      % (spots, "" if spots == 1 else "s", n, mean, exact, z, "" if abs(z) <= 3 else " OUT OF RANGE", n / seconds))
PY
done

last=${spots[${#spots[@]} - 1]}
rm -f SCORECRD.BMR
start=$(date +%s.%N)
"$keno" --headless --script "spots$last.rec" >/dev/null 2>&1 || status=$?
end=$(date +%s.%N)
played=$(grep -c '^// game' "spots$last.rec")
echo "replay: $played recorded games (every draw checked) in $(awk "BEGIN {printf \"%.1f\", $end - $start}") s, $(awk "BEGIN {printf \"%.0f\", $played / ($end - $start)}") games/s (exit status ${status:-0})"
