#!/usr/bin/env bash
# quick_input_test.sh SIM: in the window on a virtual display, keys and clicks
# pressed and released within one frame, as a quick typist or a key-sending
# tool gives them, all arrive, in order:
#  - the first F6 opens the console, and the keys typed after it write there
#    and do not drive the car;
#  - two lines typed and entered one after the other run as two lines;
#  - a click on the settings' Drives tab switches to it, and one on its
#    "Ghost off" button runs the button.
set -euo pipefail
sim=$1
. "$(dirname "$0")/../support/scratch.sh"
scratch
# No plug-in in this root: the settings open on the host's own tabs, where
# the clicks below land.
mkdir -p "$work/root"
cat > "$work/window.txt" <<'STEPS'
wait 5
print
tap F6
tap W
key W down
wait 30
key W up
type echo one
tap Return
type echo two
tap Return
wait 5
print
tap F6
tap F2
frames 3
mouse 134 56
button tap
frames 3
mouse 148 109
button tap
wait 5
quit
STEPS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT="$work/window.txt" timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > "$work/out.txt" 2>&1 ||
  { cat "$work/out.txt"; echo "quick_input_test: the window run failed"; exit 1; }
fail() { cat "$work/out.txt"; echo "quick_input_test: $*"; exit 1; }
mapfile -t cars < <(grep '^car ' "$work/out.txt")
((${#cars[@]} == 2)) || fail "${#cars[@]} car lines, not 2"
# The car settles on its wheels after it spawns; held W would take it metres.
read -r _ x0 y0 _ <<< "${cars[0]}"
read -r _ x1 y1 _ <<< "${cars[1]}"
awk -v a="$x0" -v b="$y0" -v c="$x1" -v d="$y1" 'BEGIN { exit !((c - a) ^ 2 + (d - b) ^ 2 < 25) }' ||
  fail "W held with the console open drove the car: ${cars[0]} / ${cars[1]}"
mapfile -t lines < <(grep '^> echo' "$work/out.txt")
[[ ${lines[*]} == "> echo one > echo two" ]] || fail "the console ran: ${lines[*]:-nothing}"
grep -q 'sim_ghost off: no ghost is shown' "$work/out.txt" || fail "the Drives tab's Ghost off did not run"
echo "quick_input_test: ok"
