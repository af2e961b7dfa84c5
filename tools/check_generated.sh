#!/usr/bin/env bash
# The scene files are generated: regenerating them from the tools must change nothing
# under content/. A difference means a hand edit of the JSON, or a tool change whose
# output was not committed.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/make_sample_scene.py >/dev/null
python3 tools/make_menu_scenes.py >/dev/null
if ! git diff --exit-code --stat content/ || [ -n "$(git ls-files --others --exclude-standard content/)" ]; then
  git status --short content/
  echo "content/ differs from what tools/make_sample_scene.py and tools/make_menu_scenes.py write: run them and commit the result" >&2
  exit 1
fi
echo "generated scenes are up to date"
