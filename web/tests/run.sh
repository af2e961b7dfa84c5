#!/usr/bin/env bash
# Runs the browser tests, each file in a node of its own with its own browser (node 18's
# test runner has no concurrency flag). Most of their time is the game's own clock: a
# level driven to its win panel takes its seconds of game time, whatever the machine.
# So WEB_TEST_JOBS files (default 2) run side by side; the files that measure the page
# (its frame rate and first frame, Lighthouse's performance, the engine's sound) run
# first, one at a time, so that their figures are the page's alone. Each file's output
# is printed whole once it ends and kept in build/web-artifacts/tests/. Usage (from
# web/): tests/run.sh [FILE...]; exits 1 if any file failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs_at_once=${WEB_TEST_JOBS:-2}
logs=../build/web-artifacts/tests
mkdir -p "$logs"
alone=(tests/budgets.test.mjs tests/lighthouse.test.mjs tests/sound.test.mjs)
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(tests/*.test.mjs)

failed=()
run_one() {  # FILE: runs it, its output to its log; the exit status is the test's
  node --test "$1" >"$logs/$(basename "$1" .test.mjs).log" 2>&1
}
report() {  # FILE STATUS
  echo "== $1"
  cat "$logs/$(basename "$1" .test.mjs).log"
  [ "$2" = 0 ] || failed+=("$1")
}

side_by_side=()
for f in "${files[@]}"; do
  is_alone=0
  for a in "${alone[@]}"; do [ "$f" = "$a" ] && is_alone=1; done
  if [ $is_alone = 1 ]; then
    run_one "$f"
    report "$f" $?
  else
    side_by_side+=("$f")
  fi
done

declare -A running=()  # pid -> file
for f in "${side_by_side[@]}"; do
  while [ ${#running[@]} -ge "$jobs_at_once" ]; do
    wait -n -p done_pid
    status=$?
    report "${running[$done_pid]}" $status
    unset "running[$done_pid]"
  done
  run_one "$f" &
  running[$!]=$f
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p done_pid
  status=$?
  report "${running[$done_pid]}" $status
  unset "running[$done_pid]"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "browser tests failed: ${failed[*]}" >&2
  exit 1
fi
