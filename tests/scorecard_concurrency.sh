#!/usr/bin/env bash
# Copies of the game quitting together in one folder: 4 copies of the headless runner at a
# time, 25 rounds. After each round the scorecard must be whole (20 lines of 6 fields) and hold
# every run so far that beats its weakest kept line, each exactly once; no copy may end on an
# error and no temporary copy may be left behind.
#
# Usage: scorecard_concurrency.sh KENO_BINARY GAME_DIR
set -euo pipefail

KENO=$(realpath "$1")
GAME_DIR=$(realpath "$2")
COPIES=${COPIES:-4}
ROUNDS=${ROUNDS:-25}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$GAME_DIR"/. "$WORK"/
cd "$WORK"
rm -f SCORECRD.BMR
# Five games of five coins on three spots: most runs win something, each a different amount.
echo 'd 5 SPACE RIGHT SPACE DOWN SPACE ENTER F1 5 F1 5 F1 5 F1 5 ESC x x' >play.keys
mkdir runs

for ((round = 0; round < ROUNDS; round++)); do
  pids=()
  for ((copy = 0; copy < COPIES; copy++)); do
    run=$((round * COPIES + copy))
    # Each run its own clock (and so its own draws) and its own date, which names its record.
    "$KENO" --headless --script play.keys --state "runs/$run.json" \
      --time "$(printf '12:%02d:%02d' $((run / 60 % 60)) $((run % 60)))" \
      --date "$(date -u -d "2026-01-01 + $run days" +%F)" >"runs/$run.out" 2>&1 &
    pids+=($!)
  done
  for ((copy = 0; copy < COPIES; copy++)); do
    if ! wait "${pids[$copy]}"; then
      echo "scorecard_concurrency: round $round copy $copy did not quit cleanly:"
      cat "runs/$((round * COPIES + copy)).out"
      exit 1
    fi
  done
  python3 - "$round" "$COPIES" <<'PY'
import glob, json, sys
round_, copies = int(sys.argv[1]), int(sys.argv[2])
SEP = b"\xfe"
data = open("SCORECRD.BMR", "rb").read()
def fail(why):
    sys.exit(f"scorecard_concurrency: round {round_}: {why}\n{data!r}")
lines = data.split(b"\r\n")
if lines[-1] != b"" or len(lines) != 21:
    fail("not 20 whole lines")
lines = lines[:-1]
kept = {}
for line in lines:
    fields = line.split(SEP)
    if len(fields) == 7 and all(f == b" 0" for f in fields[:6]) and fields[6] == b"":
        kept.setdefault("placeholder", []).append(0)
        continue
    if len(fields) != 6:
        fail(f"a damaged line {line!r}")
    date = fields[5].decode("latin-1")
    if date in kept:
        fail(f"the run of {date} twice")
    kept[date] = int(fields[0])
weakest = min(int(l.split(SEP)[0]) for l in lines)
for n in range((round_ + 1) * copies):
    state = json.load(open(f"runs/{n}.json"))
    date, won = state["recordDateText"], state["totalWon"]
    if date in kept and kept[date] != won:
        fail(f"the run of {date} won {won}, its line says {kept[date]}")
    if won > weakest and date not in kept:
        fail(f"the run of {date} (won {won}) is lost")
if glob.glob("SCORECRD.BMR*.tmp"):
    fail(f"temporary copies left: {glob.glob('SCORECRD.BMR*.tmp')}")
PY
done
echo "scorecard_concurrency: $ROUNDS rounds of $COPIES copies, no record lost"
