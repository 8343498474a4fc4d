#!/usr/bin/env bash
# The threads under ThreadSanitizer: the game thread ticking with random input
# while the render thread works the settings page and the console sets
# variables, then the host's and the plug-in's own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target host_thread_tests host_tests plugin_tests
export TSAN_OPTIONS=halt_on_error=1
build/tsan/tests/host/host_thread_tests
build/tsan/tests/host/host_tests
build/tsan/tests/plugin/plugin_tests
