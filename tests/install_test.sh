#!/usr/bin/env bash
# The installed tree: cmake --install under DESTDIR, moved elsewhere as a whole, started from an
# empty folder under a fresh HOME; its desktop entry and metainfo validated; the folder and
# exit-status rules at their edges; and the uninstall leaving nothing behind.
#
# Usage: install_test.sh KENO_BINARY GAME_DIR
set -euo pipefail

BUILD=$(realpath "$2/..")
SOURCE=$(realpath "$(dirname "$0")/..")
WORK=$(mktemp -d)
MANIFEST="$BUILD/install_manifest.txt"
# The player's own install keeps its manifest for make uninstall.
[ -e "$MANIFEST" ] && cp "$MANIFEST" "$WORK/manifest.kept"
cleanup() {
  if [ -e "$WORK/manifest.kept" ]; then cp "$WORK/manifest.kept" "$MANIFEST"; else rm -f "$MANIFEST"; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "install_test: FAIL: $*"
  exit 1
}
# shellcheck source=support/installed_run.bash
source "$(dirname "$0")/support/installed_run.bash"

DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /opt/keno >/dev/null
TREE="$WORK/stage/opt/keno"
for f in bin/keno share/glimra-keno/NOISE.BMR share/man/man6/keno.6.gz \
  share/applications/org.brassmoor.GlimraKeno.desktop \
  share/metainfo/org.brassmoor.GlimraKeno.metainfo.xml share/doc/glimra-keno/copyright \
  share/icons/hicolor/16x16/apps/glimra-keno.png share/icons/hicolor/256x256/apps/glimra-keno.png; do
  [ -e "$TREE/$f" ] || fail "not installed: $f"
done

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps-test)"
done
desktop-file-validate "$TREE/share/applications/org.brassmoor.GlimraKeno.desktop" ||
  fail "desktop entry"
appstreamcli validate --no-net "$TREE/share/metainfo/org.brassmoor.GlimraKeno.metainfo.xml" \
  >"$WORK/appstream.txt" || fail "metainfo: $(cat "$WORK/appstream.txt")"

# Moved as a whole, the tree still finds its data beside itself.
mv "$WORK/stage/opt/keno" "$WORK/moved"
why=$(check_installed_run "$WORK/moved/bin/keno" "$WORK/run") || fail "moved tree: $why"

# The program alone, without its data: one line naming every folder looked in, and the game
# still starts (and shows its own error).
mkdir -p "$WORK/lone/bin" "$WORK/lone/run"
cp "$WORK/moved/bin/keno" "$WORK/lone/bin/"
echo 'ESC' >"$WORK/esc.keys"
(cd "$WORK/lone/run" && HOME="$WORK/lone/home" "$WORK/lone/bin/keno" --headless \
  --script "$WORK/esc.keys" 2>"$WORK/lone.err" >/dev/null) || true
[ "$(wc -l <"$WORK/lone.err")" -ge 1 ] || fail "no word about the missing data"
grep -q "looked in $WORK/lone/run, $WORK/lone/share/glimra-keno" "$WORK/lone.err" ||
  fail "missing data line: $(cat "$WORK/lone.err")"

# A bad --data-dir is a bad command line; an unusable save folder ends the run before it starts.
status=0
"$WORK/moved/bin/keno" --data-dir "$WORK/nowhere" --headless --script "$WORK/esc.keys" \
  2>"$WORK/bad.err" || status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$WORK/bad.err")" = 1 ] || fail "bad --data-dir: status $status"
touch "$WORK/a-file"
status=0
"$WORK/moved/bin/keno" --save-dir "$WORK/a-file/saves" --headless --script "$WORK/esc.keys" \
  2>"$WORK/save.err" || status=$?
[ "$status" = 1 ] && grep -q "$WORK/a-file/saves" "$WORK/save.err" ||
  fail "unusable save folder: status $status, $(cat "$WORK/save.err")"

# Uninstalling under the same DESTDIR removes every file the install wrote.
mv "$WORK/moved" "$WORK/stage/opt/keno"
DESTDIR="$WORK/stage" cmake -DMANIFEST="$MANIFEST" -DPACKAGE=glimra-keno \
  -P "$SOURCE/cmake/uninstall.cmake" >/dev/null
left=$(find "$WORK/stage" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
echo "install_test: passed"
