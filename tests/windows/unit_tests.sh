#!/usr/bin/env bash
# The unit suite built for Windows (keno_tests.exe of make windows), run by Wine in a prefix of
# its own. The tests that are POSIX by nature skip themselves there.
#
# Usage: unit_tests.sh WINDOWS_BUILD
set -euo pipefail

BUILD=$(realpath "$1")
HERE=$(dirname "$0")
# shellcheck source=../support/window_session.bash
source "$HERE/../support/window_session.bash"
# shellcheck source=../support/wine_session.bash
source "$HERE/../support/wine_session.bash"
need_wine windows_unit_tests "$BUILD/keno_tests.exe"

begin_wine_session windows_unit_tests
echo "windows_unit_tests: Wine prefix made in $WINE_BOOT_SECONDS s"
cd "$BUILD"
status=0
wine keno_tests.exe --gtest_brief=1 || status=$?
[ "$status" = 0 ] || fail "keno_tests.exe ended with status $status"
