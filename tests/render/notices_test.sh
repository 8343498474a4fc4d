#!/usr/bin/env bash
# notices_test.sh SIM PROBE: in the window on a virtual display, what the view
# tells for a while leaves after a few seconds: the word that a drive was
# saved (top centre) and that a preset was loaded (top right, under the
# clock). Nothing moves meanwhile, so the frames differ only by the notices.
set -euo pipefail
sim=$1 probe=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
mkdir -p "$work/root"
cd "$work"
cat > window.txt <<'STEPS'
wait 5
tap F5
wait 20
tap F5
wait 10
console preset_load defaults
frames 10
screenshot told.png
wait 720
screenshot later.png
quit
STEPS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > out.txt 2>&1 ||
  { cat out.txt; echo "notices_test: the window run failed"; exit 1; }
fail() { cat out.txt; echo "notices_test: $*"; exit 1; }
grep -q '^brantel-sim: drive saved: ' out.txt || fail "no drive was saved"
# White text: the drive's notice, and the preset's under the clock.
white() { "$probe" "$1" 255 255 255 8 "$2" "$3" "$4" "$5" | cut -d' ' -f1; }
drive_told=$(white told.png 240 4 1040 40) drive_later=$(white later.png 240 4 1040 40)
preset_told=$(white told.png 760 70 1270 110) preset_later=$(white later.png 760 70 1270 110)
((drive_told > 150 && drive_later * 5 < drive_told)) ||
  fail "the drive's notice: $drive_told white pixels told, $drive_later six seconds later"
((preset_told > 100 && preset_later * 5 < preset_told)) ||
  fail "the preset's notice: $preset_told white pixels told, $preset_later six seconds later"
echo "notices_test: ok (drive $drive_told -> $drive_later, preset $preset_told -> $preset_later white pixels)"
