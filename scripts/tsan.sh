#!/usr/bin/env bash
# The threads under ThreadSanitizer: the game thread ticking with random input
# while the render thread works the settings page and the console sets
# variables, then the host's and the plug-in's own tests, then the window on a
# virtual display with the settings UI shown while the plug-in is unloaded and
# loaded again 20 times.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target host_thread_tests host_tests plugin_tests brantel-sim
export TSAN_OPTIONS=halt_on_error=1
build/tsan/tests/host/host_thread_tests
build/tsan/tests/host/host_tests
build/tsan/tests/plugin/plugin_tests

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. scripts/copy_root.sh
copy_root build/tsan/root "$work/root"
{
  echo "key F2 down"
  echo "key F2 up"
  echo "frames 3"
  for _ in $(seq 20); do
    echo "console plugin unload brantel"
    echo "frames 2"
    echo "console plugin load brantel"
    echo "frames 2"
  done
  echo "quit"
} > "$work/steps.txt"
BRANTEL_WINDOW_SCRIPT="$work/steps.txt" TSAN_OPTIONS="halt_on_error=1 exitcode=66" timeout 900 \
  xvfb-run -a -s "-screen 0 1280x720x24" build/tsan/bin/brantel-sim --root "$work/root"
echo "tsan: the window survived 20 unload/load cycles with the settings UI shown"
