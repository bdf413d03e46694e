#!/usr/bin/env bash
# The game's return per coin, simulated: GAMES headless games of one coin for each spot count,
# played as SITTINGS sittings at random times of day with a person's pause before each coin key
# (bench/odds_keys.py says why a script without pauses repeats its draws), their history read
# back, the mean win per coin set against the exact return that --odds prints, in standard
# errors (within 3 is the target). The standard error is taken from the spread of the
# sittings' means, which stays true if games were not independent; the one from single games
# is printed beside it. Then the speed of a replay: a recorded session of the last spot count
# replayed headless, in games per second.
# usage: bench/record_figures.sh [BUILD_DIR] [GAMES] [SPOTS...]
#        (default: build, 100000, 1-10; GAMES at least 100, one sitting a hundredth of them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
games=${2:-100000}
sittings=100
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
  python3 "$here/odds_keys.py" "$s" "$games" "$sittings" "$s" >"spots$s.keys"
  rm -f SCORECRD.BMR
  start=$(date +%s.%N)
  "$keno" --headless --script "spots$s.keys" --time "$(sed -n '1s|^// start ||p' "spots$s.keys")" \
    --history "spots$s.csv" --record "spots$s.rec" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  python3 - "$s" "spots$s.csv" odds.csv "$start" "$end" "$sittings" <<'PY'
import csv, math, sys
spots, history, odds = int(sys.argv[1]), sys.argv[2], sys.argv[3]
seconds, sittings = float(sys.argv[5]) - float(sys.argv[4]), int(sys.argv[6])
rows = [r for r in csv.DictReader(open(history, newline="")) if int(r["spots"]) == spots]
wins = [int(r["win"]) / int(r["coins"]) for r in rows]
exact = next(float(r["return_percent"]) for r in csv.DictReader(open(odds, newline=""))
             if int(r["spots"]) == spots) / 100
n = len(wins)
mean = sum(wins) / n


def standard_error(values):
    m = sum(values) / len(values)
    return math.sqrt(sum((v - m) ** 2 for v in values) / (len(values) - 1) / len(values))


bounds = [k * n // sittings for k in range(sittings + 1)]
means = [sum(wins[a:b]) / (b - a) for a, b in zip(bounds, bounds[1:])]
z = (mean - exact) / standard_error(means)
z_games = (mean - exact) / standard_error(wins)
print("return, %2d spot%s: %d games in %d sittings, %d different draws, simulated %.4f per coin, "
      "exact %.4f, difference %+.2f standard errors (target within 3)%s, %+.2f by single games; "
      "played at %.0f games/s"
      % (spots, "" if spots == 1 else "s", n, sittings, len({r["draw"] for r in rows}), mean,
         exact, z, "" if abs(z) <= 3 else " OUT OF RANGE", z_games, n / seconds))
PY
done

last=${spots[${#spots[@]} - 1]}
rm -f SCORECRD.BMR
start=$(date +%s.%N)
"$keno" --headless --script "spots$last.rec" >/dev/null 2>&1 || status=$?
end=$(date +%s.%N)
played=$(grep -c '^// game' "spots$last.rec")
echo "replay: $played recorded games (every draw checked) in $(awk "BEGIN {printf \"%.1f\", $end - $start}") s, $(awk "BEGIN {printf \"%.0f\", $played / ($end - $start)}") games/s (exit status ${status:-0})"
