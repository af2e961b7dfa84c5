#!/usr/bin/env bash
# Fails, naming file and line, when the simulation's code (the engine and the game, but
# for what only draws: engine/render) calls a transcendental function of the standard
# library or one of glm's built on them. Those differ in the last bits between the
# native build's libm and the browser's; engine/core/sim_math.h has the same functions
# computed alike in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
std='std::(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erf|erfc|tgamma|lgamma)'
plain='(sinf|cosf|tanf|asinf|acosf|atanf|atan2f|expf|logf|powf|hypotf)'
glm='glm::(angleAxis|slerp|mix|lerp|eulerAngles|pitch|yaw|roll|angle|axis|rotate|pow|exp|log|exp2|log2|sin|cos|tan|asin|acos|atan)'
mapfile -t files < <(git ls-files 'engine/*.cpp' 'engine/*.h' 'game/*.cpp' 'game/*.h' | grep -v '^engine/render/')
found=$(grep -nE "(^|[^a-zA-Z0-9_:])($std|$glm|$plain)[[:space:]]*\(" "${files[@]}" | grep -v '^engine/core/sim_math' || true)
if [ -n "$found" ]; then
  echo "$found" >&2
  echo "the simulation calls the standard library's or glm's transcendental functions above: use tb::sim (engine/core/sim_math.h)" >&2
  exit 1
fi
echo "the simulation's ${#files[@]} files compute with engine/core/sim_math.h only"
