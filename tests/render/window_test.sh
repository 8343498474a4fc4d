#!/usr/bin/env bash
# window_test.sh SIM ROOT: opens brantel-sim's window on a virtual display,
# holds W for a second of game time and checks that the car drove forward and
# that the window's screenshot is a picture of the right size.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cat > "$work/window.txt" <<STEPS
console brantel_plugin_enabled 1
console brantel_speedgui_enable 1
wait 5
print
key W down
wait 120
key W up
frames 2
print
screenshot $work/window.png
quit
STEPS
# Under AddressSanitizer the leak check stays off for this one run: the X
# display's GL driver is unloaded at exit before the check, so what it keeps
# cannot be told from a leak. The headless runs check the same drawing code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT="$work/window.txt" timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > "$work/out.txt"
cat "$work/out.txt"
before=$(grep '^car ' "$work/out.txt" | sed -n 1p | awk '{print $2, $3}')
after=$(grep '^car ' "$work/out.txt" | sed -n 2p | awk '{print $2, $3}')
speed=$(grep '^car ' "$work/out.txt" | sed -n 2p | awk '{print $5}')
awk -v b="$before" -v a="$after" -v s="$speed" 'BEGIN {
  split(b, p); split(a, q); moved = sqrt((q[1] - p[1]) ^ 2 + (q[2] - p[2]) ^ 2)
  if (moved < 300) { print "window_test: the car moved " moved " uu holding W, expected more than 300"; exit 1 }
  if (s < 500) { print "window_test: forward speed " s " after a second of throttle"; exit 1 }
}'
# A PNG starts with its signature; its header holds width and height.
signature=$(head -c 8 "$work/window.png" | od -An -tx1 | tr -d ' \n')
[[ $signature == 89504e470d0a1a0a ]] || { echo "window_test: the screenshot is not a PNG"; exit 1; }
size=$(od -An -tu1 -j16 -N8 "$work/window.png" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')
[[ $size == 1280x720 ]] || { echo "window_test: screenshot is $size, expected 1280x720"; exit 1; }
echo "window_test: ok"
