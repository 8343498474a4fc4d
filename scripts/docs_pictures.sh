#!/usr/bin/env bash
# docs_pictures.sh [PRESET]: takes every picture of the manual again and
# writes it into docs/pictures/, naming each file it writes. Nothing else writes
# there: the tests and the scripts below write theirs into the folder they
# run in, here a scratch folder.
#   settings-page.png, settings-page-misc.png   scripts/ui/page_screenshot.sim
#   speedometer-3-x2.png                        scripts/render/speedometer.sim
#   console.png                                 tests/render/window_view_test.sh (a virtual display)
#   view-*.png                                  scripts/window_pictures.sh (the 3-D view, headless)
#   compare-acceleration.png, compare-drive.png scripts/compare.sh
#   compare-circuit.png                         scripts/compare.sh --track
#   sweep-*.png                                 brantel-sweep (docs/sweep.md's two examples)
# Needs a build of PRESET (default release) and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
build=$here/build/${1:-release}
sim=$build/bin/brantel-sim
[[ -x $sim ]] || { echo "docs_pictures: no $sim (cmake --preset ${1:-release} && cmake --build --preset ${1:-release})" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrote() { # FROM NAME
  cp "$1" "docs/pictures/$2"
  echo "docs_pictures: wrote docs/pictures/$2"
}

for script in ui/page_screenshot render/speedometer; do
  mkdir -p "$work/$script"
  (cd "$work/$script" && "$sim" --headless --fresh --root "$build/root" --script "$here/scripts/$script.sim" > log.txt) ||
    { cat "$work/$script/log.txt" >&2; echo "docs_pictures: scripts/$script.sim failed" >&2; exit 1; }
done
wrote "$work/ui/page_screenshot/out/settings-page.png" settings-page.png
wrote "$work/ui/page_screenshot/out/settings-page-misc.png" settings-page-misc.png
wrote "$work/render/speedometer/out/speedometer-3-x2.png" speedometer-3-x2.png

mkdir "$work/window"
tests/render/window_view_test.sh "$sim" "$build/root" "$build/tests/render/screenshot_probe" "$work/window" > "$work/window.log" ||
  { cat "$work/window.log" >&2; echo "docs_pictures: the window test failed" >&2; exit 1; }
wrote "$work/window/console.png" console.png

scripts/window_pictures.sh "${1:-release}"

export BRANTEL_SIM=$sim
scripts/compare.sh scripts/tuning/acceleration.sim defaults top_speed "$work/acceleration" > /dev/null
wrote "$work/acceleration/compare.png" compare-acceleration.png
scripts/compare.sh --drive docs/drive-s-turn.csv defaults street "$work/drive" > /dev/null
wrote "$work/drive/compare.png" compare-drive.png
scripts/compare.sh --track circuit defaults street 1 "$work/circuit" > /dev/null
wrote "$work/circuit/compare.png" compare-circuit.png
# On a root of their own: the sweeps write their best trials as presets.
cp -r "$build/root" "$work/sweep-root"
rm -f "$work/sweep-root/cfg/config.cfg"
"$build/bin/brantel-sweep" --track circuit --preset top_speed --vary brantel_base_speed_multiplier=1:2:5 \
  --vary brantel_base_speed_limit=2000:5000:4 --root "$work/sweep-root" --out "$work/sweep-grid" > /dev/null 2>&1
wrote "$work/sweep-grid/sweep.png" sweep-circuit-grid.png
"$build/bin/brantel-sweep" --track circuit --vary brantel_base_speed_multiplier=1:2.5:2 \
  --vary brantel_base_speed_limit=1800:5000:2 --vary brantel_max_speed=2300:5000:2 --search optimise 48 \
  --minimise lap_time --seed 1 --root "$work/sweep-root" --out "$work/sweep-optimise" > /dev/null 2>&1
wrote "$work/sweep-optimise/optimisation.png" sweep-circuit-optimisation.png
wrote "$work/sweep-optimise/sweep.png" sweep-circuit-parallel.png
