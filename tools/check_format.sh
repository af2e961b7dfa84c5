#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what clang-format 14 makes
# of it under the repository's .clang-format. Installs clang-format-14 when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format-14
  else
    echo "clang-format-14 is missing; as root run: apt-get install clang-format-14" >&2
    exit 2
  fi
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
bad=()
for f in "${files[@]}"; do
  clang-format-14 --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted (clang-format-14 -i FILE): ${bad[*]}" >&2
  exit 1
fi
echo "all ${#files[@]} C++ files formatted"
