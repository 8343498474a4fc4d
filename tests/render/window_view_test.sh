#!/usr/bin/env bash
# window_view_test.sh SIM ROOT PROBE [PICTURES]: the window on a virtual
# display, driven as a person would, checked on its screenshots:
#  - the view follows the car, drawn with +y down: the car spawned facing +y
#    points down the screen, and after steering right (D) its nose turns
#    clockwise on screen, as its yaw grows;
#  - driven into the ball, the ball flies off and is drawn where it is;
#  - C shows the whole arena, the wheel zooms in;
#  - the console (F6) takes typed lines, echoes them and runs sim_ commands;
#    a click moves the keyboard away and back; a click on the settings page
#    ticks a box.
# With PICTURES, the following view and the console are copied there.
set -euo pipefail
sim=$1 root=$2 probe=$3 pictures=${4:-}
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cat > "$work/window.txt" <<STEPS
wait 10
console sim_physics off
frames 3
print
screenshot $work/start.png
console sim_physics on
key W down
wait 60
key D down
wait 40
key D up
key W up
console sim_physics off
frames 3
print
screenshot $work/turned.png
console sim_car_set location 0 -420 17
console sim_car_set rotation 0 16384 0
console sim_car_set velocity 0 1500 0
console sim_physics on
wait 30
console sim_physics off
frames 3
print
screenshot $work/contact.png
key C down
key C up
frames 3
screenshot $work/arena.png
key C down
key C up
wheel 2
frames 3
screenshot $work/zoomed.png
wheel -2
key F6 down
key F6 up
frames 3
type sim_car add 300 -300 17
key Return down
key Return up
wait 10
click 640 200
type brantel_plugin_enabled 1
click 640 683
type sim_echo typed after a click
key Return down
key Return up
wait 10
type sim_status
key Return down
key Return up
wait 10
frames 3
screenshot $work/console.png
key F6 down
key F6 up
key F2 down
key F2 up
frames 3
click 57 97 # the Enable plugin box: the page's first row, under the host's line of help
frames 3
console brantel_plugin_enabled
wait 10
print
quit
STEPS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT="$work/window.txt" timeout 150 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > "$work/out.txt" 2> "$work/err.txt" || {
  echo "window_view_test: brantel-sim failed"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
cat "$work/out.txt"
fail() { echo "window_view_test: $*"; exit 1; }
carLine() { grep '^car ' "$work/out.txt" | sed -n "${1}p"; }
ballLine() { grep '^ball ' "$work/out.txt" | sed -n "${1}p"; }
probe() { "$probe" "$@"; }

# Follow view: the car's centre is the frame's centre (640, 360); 0.5 px/uu.
# The nose is white, the local car's body blue, the ball light grey.
nose() { probe "$1" 255 255 255 3 540 260 740 460; }
read -r count nx ny < <(nose "$work/start.png")
(( count > 20 )) || fail "no nose drawn at the start"
awk -v y="$ny" 'BEGIN { exit !(y > 370) }' || fail "the car spawned facing +y should point down the screen (nose at y $ny)"

yaw=$(carLine 2 | awk '{print $7}')
startYaw=$(carLine 1 | awk '{print $7}')
# Yaw wraps at ±32768; the turn is what it grew by, less than half a turn.
awk -v a="$startYaw" -v b="$yaw" 'BEGIN { d = b - a; if (d < 0) d += 65536; exit !(d > 2000 && d < 32768) }' ||
  fail "steering right did not grow the yaw ($startYaw -> $yaw)"
read -r count nx ny < <(nose "$work/turned.png")
(( count > 20 )) || fail "no nose drawn after the turn"
# The nose lies along the heading: screen angle = yaw, clockwise from +x.
awk -v x="$nx" -v y="$ny" -v yaw="$yaw" 'BEGIN {
  pi = atan2(0, -1); want = yaw * pi / 32768; got = atan2(y - 360, x - 640)
  d = got - want; while (d > pi) d -= 2 * pi; while (d < -pi) d += 2 * pi
  if (d < 0) d = -d
  if (d > 0.3) { printf "nose at %.0f,%.0f: screen angle %.2f rad, yaw %.2f rad\n", x, y, got, want; exit 1 }
  if (x >= 640) { print "turning right from facing down the screen should point the nose left"; exit 1 } }' ||
  fail "the car's heading on screen does not follow its yaw"

read -r _ cx cy _ _ _ < <(carLine 3)
read -r _ bx by _ bspeed < <(ballLine 3)
awk -v s="$bspeed" -v by="$by" 'BEGIN { exit !(s > 1000 && by > 50) }' || fail "the ball did not fly off the car (speed $bspeed, y $by)"
read -r count gx gy < <(probe "$work/contact.png" 235 235 235 3)
(( count > 1000 )) || fail "the ball is not drawn after contact ($count pixels)"
awk -v gx="$gx" -v gy="$gy" -v bx="$bx" -v by="$by" -v cx="$cx" -v cy="$cy" 'BEGIN {
  ex = 640 + (bx - cx) * 0.5; ey = 360 + (by - cy) * 0.5
  if ((gx - ex) ^ 2 + (gy - ey) ^ 2 > 15 ^ 2) { printf "ball drawn at %.0f,%.0f, expected %.0f,%.0f\n", gx, gy, ex, ey; exit 1 } }' ||
  fail "the ball is not drawn where it is"

# Whole arena: fitted with a 16 px margin, goals included (0.0573 px/uu).
read -r count ax ay < <(probe "$work/arena.png" 70 140 255 8)
(( count > 30 )) || fail "no car in the whole-arena view"
awk -v ax="$ax" -v ay="$ay" -v cx="$cx" -v cy="$cy" 'BEGIN {
  p = (720 - 32) / (2 * (5120 + 880)); ex = 640 + cx * p; ey = 360 + cy * p
  if ((ax - ex) ^ 2 + (ay - ey) ^ 2 > 6 ^ 2) { printf "car drawn at %.0f,%.0f, expected %.0f,%.0f\n", ax, ay, ex, ey; exit 1 } }' ||
  fail "C did not show the whole arena"
read -r before _ _ < <(probe "$work/contact.png" 70 140 255 8)
read -r after _ _ < <(probe "$work/zoomed.png" 70 140 255 8)
awk -v a="$before" -v b="$after" 'BEGIN { r = b / a; if (r < 2.0 || r > 2.9) { print "zoom ratio " r; exit 1 } }' ||
  fail "two wheel notches did not zoom in by 1.25 each ($before -> $after pixels)"

grep -qx '> sim_car add 300 -300 17' "$work/out.txt" || fail "the typed line was not echoed"
grep -qx '2' "$work/out.txt" || fail "sim_car add did not print the new car's id"
grep -q '^  car 2 at (300.0, -300.0, 17.0)' "$work/out.txt" || fail "sim_status on the console did not list the added car"
grep -qx 'typed after a click' "$work/out.txt" || fail "a click on the console's input line did not give it the keyboard"
! grep -q '> brantel_plugin_enabled 1' "$work/out.txt" || fail "typing went to the console after a click elsewhere"
read -r count _ _ < <(probe "$work/console.png" 255 150 50 6)
(( count > 100 )) || fail "the added car is not drawn"
grep -q '^brantel_plugin_enabled = "1"' "$work/out.txt" || fail "a click on the page's Enable plugin box did not tick it"

if [[ -n $pictures ]]; then
  cp "$work/contact.png" "$pictures/view-following.png"
  cp "$work/console.png" "$pictures/console.png"
fi
echo "window_view_test: ok"
