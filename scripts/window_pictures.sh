#!/usr/bin/env bash
# window_pictures.sh [PRESET]: the README's pictures of the window (the view
# following the car, the console) taken again into docs/, by the window test
# under a virtual display. Needs a build of PRESET (default debug).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/${1:-debug}
tests/render/window_view_test.sh "$build/bin/brantel-sim" "$build/root" "$build/tests/render/screenshot_probe" docs
