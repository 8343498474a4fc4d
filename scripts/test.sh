#!/usr/bin/env bash
# The whole test suite: installs what the build needs, builds the debug
# preset and runs every test and scenario script. The tests write into the
# build folder and scratch folders only; a file of the source tree they
# changed, added or removed fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
tree_state() { git status --porcelain --untracked-files=all 2>/dev/null || true; }
before=$(tree_state)
status=0
ctest --preset debug -j2 "$@" || status=$?
after=$(tree_state)
if [[ $before != "$after" ]]; then
  echo "test: the tests changed the source tree (git status before and after):" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  exit 1
fi
exit $status
