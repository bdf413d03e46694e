#!/usr/bin/env bash
# Runs fuzz targets for a set time each: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# (all targets when none is named; FUZZ_JOBS of them at once, default 1). New inputs go to
# BUILD_DIR/fuzz-corpus/<target>, crash inputs to BUILD_DIR/fuzz-artifacts/<target>/; the
# committed seeds in fuzz/corpus/<target> are only read. Prints one line per target and fails
# when any target found a crash, a leak, a timeout or ran out of memory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/*_fuzz.cpp; do
    name="$(basename "$f" .cpp)"
    targets+=("${name%_fuzz}")
  done
fi

run_one() {
  local t="$1" build="$2" seconds="$3" here="$4"
  local corpus="$build/fuzz-corpus/$t" artifacts="$build/fuzz-artifacts/$t/"
  local log="$build/fuzz-logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$build/fuzz-logs"
  local dict=()
  [ -f "$here/dict/$t.dict" ] && dict=(-dict="$here/dict/$t.dict")
  # Every paint command of a drawing macro may fill the whole screen again, by design: long
  # strings of them are slow, not wrong, so the macros stay short.
  [ "$t" = draw_macro ] && dict+=(-max_len=256)
  local status=0
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" \
    "$corpus" "$here/corpus/$t" >"$log" 2>&1 || status=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  if [ "$status" -eq 0 ]; then
    printf '%-14s %10s runs in %ss, no findings\n' "$t" "$runs" "$seconds"
  else
    printf '%-14s FINDING (exit %s): see %s and %s\n' "$t" "$status" "$log" "$artifacts"
    return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" |
  xargs -P "${FUZZ_JOBS:-1}" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$here"
