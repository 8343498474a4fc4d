#!/usr/bin/env bash
# The first thing a player runs: installs what the build needs, builds what
# a player uses of the release preset (the host brantel-sim with the
# plug-in; the plot and lap tools come with it), runs the headless demo
# drive in its own root (out/demo-root) and says what to run next. The
# build's output goes to out/build.log and the demo's to out/demo.log; the
# terminal gets a line of progress and the demo's steps.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/progress.sh
bash scripts/setup.sh
mkdir -p out
: > out/build.log
failed() { # WHAT LOG
  echo "demo: $1 failed; the last lines of $2:" >&2
  tail -n 30 "$2" >&2
  exit 1
}
quietly "configure" out/build.log cmake --preset release || failed "configuring the release preset" out/build.log
quietly "build" out/build.log cmake --build --preset release --target brantel-sim ||
  failed "the release build" out/build.log
# The demo runs in a root of its own, a copy of the one the build laid out
# without saved values: what it saves stays there, and later runs of the
# build's root start as they would without it.
. scripts/copy_root.sh
copy_root build/release/root out/demo-root
./build/release/bin/brantel-sim --headless --root out/demo-root --script scripts/demo.sim \
  --trace out/demo-trace.jsonl > out/demo.log 2>&1 || failed "the demo drive" out/demo.log
sed -n 's/^== /demo: /p' out/demo.log
echo "demo: every step held; what the game did is in out/demo.log, the plug-in's calls in out/demo-trace.jsonl"
cat <<'NEXT'

Next, drive it yourself (a window; F3 switches the plug-in on, F1 shows the keys):
  build/release/bin/brantel-sim
Or compare two presets on the same run, headless:
  scripts/compare.sh scripts/tuning/acceleration.sim defaults top_speed
NEXT
