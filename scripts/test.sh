#!/usr/bin/env bash
# The whole test suite: installs what the build needs, builds the debug
# preset and runs every test and scenario script. The build's output goes to
# out/build.log and CTest's to out/test.log; the terminal gets a line of
# progress for each, the tests that fail as they fail, and at the end each
# failed test's output. The tests write into the build folder and scratch
# folders only; a file of the source tree they changed, added or removed
# fails the run. Arguments go to ctest (-R NAME, -L LABEL, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/progress.sh
bash scripts/setup.sh
mkdir -p out
: > out/build.log
: > out/test.log
built() {
  echo "test: $1 failed; the last lines of out/build.log:" >&2
  tail -n 30 out/build.log >&2
  exit 1
}
quietly "configure" out/build.log cmake --preset debug || built "configuring the debug preset"
quietly "build" out/build.log cmake --build --preset debug || built "the debug build"
tree_state() { git status --porcelain --untracked-files=all 2>/dev/null || true; }
before=$(tree_state)
status=0
quietly "tests" out/test.log ctest --preset debug -j2 "$@" || status=$?
after=$(tree_state)
if ((status != 0)); then
  # Each failed test's lines: from its result to the next test's.
  awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = /\*\*\*|Failed|Not Run/ } /^ +Start +[0-9]+:/ { next } show' out/test.log >&2
fi
# CTest's own summary: how many passed, the time by label, the failed ones.
sed -n '/tests passed, /,$p' out/test.log
if [[ $before != "$after" ]]; then
  echo "test: the tests changed the source tree (git status before and after):" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  exit 1
fi
exit $status
