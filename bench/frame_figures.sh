#!/usr/bin/env bash
# The window's per-frame work (RGB conversion, scaling, upload, present) at 640x480 and at
# 1920x1080, in a virtual X server.
# usage: bench/frame_figures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
# shellcheck source=../tests/support/window_session.bash
source "$here/../tests/support/window_session.bash"
work=$(mktemp -d)
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work" 1920x1200 || { echo "frame figures: Xvfb did not start"; exit 1; }
SDL_AUDIODRIVER=dummy "$build/frame_bench" 640x480 1920x1080
