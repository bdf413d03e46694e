#!/usr/bin/env bash
# The headless runner against hostile key scripts and a hard kill: a script that is an endless
# device, a pipe, a folder or far too long is refused at once with one line and status 2; a
# copy killed with SIGKILL during its quit leaves nothing behind once the next copy has
# written the scorecard.
#
# Usage: hostile_scripts.sh KENO_BINARY GAME_DIR
set -euo pipefail

KENO=$(realpath "$1")
GAME_DIR=$(realpath "$2")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$GAME_DIR"/. "$WORK"/
cd "$WORK"

fail() {
  echo "hostile_scripts: $*"
  exit 1
}

# Exit status 2, and one line on stderr that says what is wrong (then the usual pointer to
# --help).
expect_refused() {
  local what=$1 expected=$2
  shift 2
  local status=0
  timeout 10 "$KENO" --headless "$@" >out.txt 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$what: status $status, expected 2 ($(head -c 300 err.txt))"
  [ "$(grep -vc "^Try 'keno --help'" err.txt)" = 1 ] || fail "$what: $(head -c 300 err.txt)"
  head -1 err.txt | grep -q -- "$expected" || fail "$what: $(head -c 300 err.txt)"
}

ln -s /dev/zero zero.keys
mkfifo pipe.keys
mkdir folder.keys
truncate -s $((16 * 1024 * 1024 + 1)) huge.keys
for script in /dev/zero zero.keys pipe.keys folder.keys huge.keys; do
  expect_refused "$script" "not a regular file of at most 16 MB" --script "$script"
done
expect_refused "a missing script" "cannot read script 'missing.keys'" --script missing.keys

echo "unreadable" >locked.keys
chmod 000 locked.keys
if cat locked.keys >/dev/null 2>&1; then
  echo "hostile_scripts: the permission row is skipped (running as root, who reads every file)"
else
  expect_refused "an unreadable script" "cannot read script" --script locked.keys
fi

{ printf 'x '; head -c 3000000 /dev/zero | tr '\0' 'Q'; } >long.keys
expect_refused "a 3 MB token" "unknown key: 'QQQQ" --script long.keys
[ "$(wc -c <err.txt)" -lt 200 ] || fail "a 3 MB token: the message is $(wc -c <err.txt) bytes"
printf 'x \001\033[2J\377' >binary.keys
expect_refused "control bytes" "unknown key: '\\\\x01\\\\x1B\[2J\\\\xFF'" --script binary.keys
printf 'x x\0y' >nul.keys
expect_refused "a NUL byte" "a NUL byte in a token" --script nul.keys

# SIGKILL at moments spread over a quit that writes the scorecard; the next quit must leave a
# whole scorecard and no temporary copy.
echo 'd 5 SPACE RIGHT SPACE ENTER F1 5 ESC x x' >quit.keys
for delay in 0.02 0.04 0.06 0.08 0.10 0.12 0.14 0.16; do
  "$KENO" --headless --script quit.keys >/dev/null 2>&1 &
  victim=$!
  sleep "$delay"
  kill -9 "$victim" 2>/dev/null || true
  wait "$victim" 2>/dev/null || true
  timeout 20 "$KENO" --headless --script quit.keys >/dev/null 2>&1 ||
    fail "the quit after a kill at ${delay}s did not end cleanly"
  if compgen -G 'SCORECRD.BMR*.tmp' >/dev/null; then
    fail "a temporary copy survived the next quit after a kill at ${delay}s: $(ls SCORECRD.BMR*.tmp)"
  fi
  [ "$(tr -cd '\n' <SCORECRD.BMR | wc -c)" = 20 ] || fail "the scorecard is not 20 lines"
done
echo "hostile_scripts: every hostile script refused at once; no temporary copy outlived a kill"
