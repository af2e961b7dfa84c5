#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 60) side by side, from seeds made of
# the real content, and fails if any of them finds a crash, a hang, a leak or a
# sanitizer report. Usage: fuzz/run.sh BUILD_DIR (the fuzz preset's build folder).
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}   # seconds one input may take before it counts as a hang
work=$build/fuzz-run          # corpora grow here from run to run
rm -rf "$work/seeds" "$work/artifacts" "$work/tmp"
mkdir -p "$work/seeds"/{scene_file,input_script,prefs_store} "$work/artifacts" "$work/tmp"

cp "$root"/content/scenes/*.json "$root"/content/scenes/levels/*.json "$work/seeds/scene_file/"
cp "$root"/content/demo/* "$work/seeds/input_script/"
"$build/fuzz/make_prefs_seed" "$work/seeds/prefs_store/played.sqlite"

# The targets' own files (a copy of the scenes, the store under test) go to a folder
# of the run, on a memory file system when there is one: the store syncs every write.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=$(mktemp -d /dev/shm/trailbound-fuzz-XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
else
  export TMPDIR=$work/tmp
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=(scene_file input_script prefs_store)
declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus/$t"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=("-dict=$root/fuzz/$t.dict")
  "$build/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/$t-" "$work/corpus/$t" "$work/seeds/$t" \
    >"$work/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: clean, $runs inputs in ${seconds} s"
  else
    failed=1
    echo "fuzz $t: FAILED (log: $work/$t.log)"
    tail -n 40 "$work/$t.log"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "inputs that failed are in $work/artifacts/:"
  ls -l "$work/artifacts/"
  exit 1
fi
