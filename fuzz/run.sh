#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 60), FUZZ_JOBS of them side by side
# (default all), from seeds made of the real content, and fails if any of them finds a
# crash, a hang, a leak or a sanitizer report. Usage: fuzz/run.sh BUILD_DIR (the fuzz
# preset's build folder).
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}   # seconds one input may take before it counts as a hang
work=$build/fuzz-run          # corpora grow here from run to run
rm -rf "$work/seeds" "$work/artifacts" "$work/tmp"
mkdir -p "$work/seeds"/{scene_file,input_script,prefs_store,scene_play,input_play,replay_file,sealed_record,content_values} \
  "$work/artifacts" "$work/tmp"

cp "$root"/content/scenes/*.json "$root"/content/scenes/levels/*.json "$work/seeds/scene_file/"
cp "$root"/content/demo/* "$work/seeds/input_script/"
"$build/fuzz/make_prefs_seed" "$work/seeds/prefs_store/played.sqlite"
"$build/fuzz/make_replay_seeds" "$work/seeds/replay_file" "$work/seeds/sealed_record"

# content_values: "FILE INDEX VALUE" lines. The content as it is, and values of the
# sizes that once hung or crashed a load or a first physics step.
v=$work/seeds/content_values
printf 'none 0 0\n' >"$v/as-is"
printf 'scenes/SampleScene.json 0 1\n' >"$v/one-value"
for value in 1e8 1e9 1e-9 3e38 -3e38 1e30 60000 0 -1 1e300; do
  printf 'scenes/SampleScene.json 200 %s\n' "$value" >"$v/jeep-$value"
  printf 'scenes/levels/level1.json 7 %s\n' "$value" >"$v/route-$value"
  printf 'scenes/levels/level4.json 1 %s\nscenes/levels/level4.json 2 %s\n' "$value" "$value" >"$v/group-$value"
done

# scene_play: "FILE LEVEL" and the file's new text. Every real file as it is, each
# level file on its own level, and the damage that once crashed a played game.
content=$root/content
n=0
scene_seed() {  # FILE LEVEL [sed script]: the file, changed by the script
  n=$((n + 1))
  { echo "$1 $2"; sed -e "${3:-}" "$content/$1"; } >"$work/seeds/scene_play/seed-$n"
}
scene_seed scenes.json 0
scene_seed scenes/Splash.json 0
scene_seed scenes/MainMenu.json 0
scene_seed scenes/SampleScene.json 9
for i in 1 2 3 4 5 6 7 8 9 10; do scene_seed "scenes/levels/level$i.json" $((i - 1)); done
scene_seed scenes/MainMenu.json 0 's|"slider": "[^"]*"|"slider": null|'
scene_seed scenes/MainMenu.json 0 '0,/"menuPenal": "[^"]*"/s||"menuPenal": null|'
scene_seed scenes/SampleScene.json 1 '0,/"Player": "[^"]*"/s||"Player": null|'
scene_seed scenes/SampleScene.json 1 '0,/"Player": "[^"]*"/s||"Player": "Canvas"|'
scene_seed scenes/levels/level1.json 0 '/"jeep1Tyres": \[/{n;s|"[^"]*"|null|}'
scene_seed scenes/levels/level3.json 2 '0,/"man": "[^"]*"/s||"man": null|'
scene_seed scenes/levels/level6.json 5 '0,/"endAlbedoColor": "[^"]*"/s||"endAlbedoColor": [1e35, -1e38, 1e-310, 1]|'
printf 'scenes.json 0\n{"scenes": []}\n' >"$work/seeds/scene_play/seed-empty-list"
scene_seed scenes.json 0 '0,/"file": "[^"]*"/s||"file": "../../x"|'
scene_seed scenes.json 0 '0,/"name": "MainMenu"/s||"name": "Main\\u0000Menu"|'

# input_play: "# level N" picks the level. The demo scripts, and on every level the
# lines due in its first frame and Next from the tenth.
for f in "$content"/demo/*; do
  for level in 0 4 9; do
    { echo "# level $level"; cat "$f"; } >"$work/seeds/input_play/$(basename "$f" .txt)-$level"
  done
done
for level in 0 1 2 3 4 5 6 7 8 9; do
  printf '# level %s\n0 tap EngineButton\n0 call GamePlay.Pause\n0 call GamePlay.Resume\n0 call GamePlay.EngineSatrtButton\n0 call GamePlay.DocterPick\n1 call GamePlay.Next\n' \
    "$level" >"$work/seeds/input_play/first-frame-$level"
done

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

targets=(scene_file input_script prefs_store scene_play input_play replay_file sealed_record content_values)
jobs_at_once=${FUZZ_JOBS:-${#targets[@]}}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  mkdir -p "$work/corpus/$t"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=("-dict=$root/fuzz/$t.dict")
  # The playing targets mutate the same texts as their readers' targets.
  [ "$t" = scene_play ] && dict=("-dict=$root/fuzz/scene_file.dict")
  [ "$t" = input_play ] && dict=("-dict=$root/fuzz/input_script.dict")
  rm -f "$work/$t.rc"
  (
    status=0
    "$build/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/$t-" "$work/corpus/$t" "$work/seeds/$t" \
      >"$work/$t.log" 2>&1 || status=$?
    echo "$status" >"$work/$t.rc"
  ) &
done
wait

failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$work/$t.rc" 2>/dev/null)" = 0 ]; then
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
