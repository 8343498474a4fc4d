#!/usr/bin/env bash
# window_ghost_test.sh SIM ROOT PROBE: drives in the window that came from
# elsewhere, on a virtual display.
#  - brantel-sim --script FILE with a window runs the script there: the
#    ghost of a parked car shows where its drive puts it beside the local
#    car, then goes; a drive recorded headless is replayed a row a tick with
#    the window's ticks and ends exactly where it did; the window's console
#    refuses a ghost of a missing file;
#  - a script with a command the window cannot run is refused with FILE:LINE
#    and exit 2, before any window opens;
#  - the Drives tab lists out/drives/, its Ghost button shows the ghost, its
#    Replay replays the drive and its Race puts the car at the drive's start.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"

# A car parked at (-400, -1300), and a drive away from the ball.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn -400 -1300 17 0 0 0
sim_tick 60
sim_record parked.csv
sim_tick 20
sim_record stop
sim_car spawn -2500 -1000 17 0 0 0
sim_tick 30
sim_record drive.csv
sim_input throttle 1 steer 0.4
sim_tick 90
sim_input steer -0.6 boost 1
sim_tick 60
sim_record stop
EOF2
"$sim" --headless --fresh --root "$root" --script record.sim > /dev/null

cat > play.sim <<'EOF2'
# The local car still; the whole arena from above.
sim_camera arena
sim_car_set location 0 -1500 17
sim_car_set velocity 0 0 0
sim_tick 20
sim_ghost parked.csv
sim_ghost nosuch.csv
sim_tick 5
sim_frame 2
sim_screenshot ghost.png
sim_ghost off
sim_frame 2
sim_screenshot noghost.png
sim_replay drive.csv
sim_tick 220
sim_echo script done
EOF2
printf 'frames 2\nquit\n' > steps.txt
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT=steps.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" --script play.sim > out.txt 2>&1 ||
  { cat out.txt; echo "window_ghost_test: the window run failed"; exit 1; }
for line in "sim_ghost: parked.csv, 20 ticks" "sim_ghost: the ghost is gone" "sim_replay: drive.csv, 149 ticks" \
  "sim_replay: drive.csv replayed; the car ended where the drive did" "script done"; do
  grep -qxF "$line" out.txt || { cat out.txt; echo "window_ghost_test: no \"$line\""; exit 1; }
done
grep -q "sim_ghost: cannot open nosuch.csv" out.txt || { cat out.txt; echo "window_ghost_test: no refusal of nosuch.csv"; exit 1; }

# The ghost's see-through white over the field's green, in the whole arena
# fitted with a 16 px margin (0.0573 px/uu): (-400, -1300) is at (617, 285).
fill="129 159 147 14"
read -r count cx cy < <("$probe" out/ghost.png $fill 587 255 647 315)
awk -v n="$count" -v x="$cx" -v y="$cy" 'BEGIN { exit !(n > 60 && (x - 617.1) ^ 2 + (y - 285.5) ^ 2 < 9) }' ||
  { echo "window_ghost_test: $count ghost pixels around $cx $cy, wanted them around 617 285"; exit 1; }
read -r count _ < <("$probe" out/noghost.png $fill 587 255 647 315)
[[ $count -lt 20 ]] || { echo "window_ghost_test: $count ghost pixels after sim_ghost off"; exit 1; }

# Refused whole, before a window opens: no display is needed to say so.
printf 'sim_echo first\nsim_input throttle 1\n' > refused.sim
status=0
"$sim" --fresh --root "$root" --script refused.sim > out.txt 2>&1 || status=$?
[[ $status -eq 2 ]] && grep -qF "refused.sim:2: sim_input does not run in the window" out.txt ||
  { cat out.txt; echo "window_ghost_test: sim_input in a window script: exit $status"; exit 1; }
! grep -q first out.txt || { echo "window_ghost_test: a refused script ran its first line"; exit 1; }

# The Drives tab: F2, the tab after Presets, the only drive's Ghost, then
# its Replay, then its Race.
mkdir -p out/drives
file=out/drives/drive-20261217-100000.csv
cp parked.csv $file
cat > tab.txt <<'EOF2'
wait 10
key F2 down
key F2 up
frames 3
click 196 56
frames 3
click 127 153
wait 10
click 73 153
wait 60
click 174 153
wait 10
quit
EOF2
BRANTEL_WINDOW_SCRIPT=tab.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" > out.txt 2>&1 ||
  { cat out.txt; echo "window_ghost_test: the window run with the settings failed"; exit 1; }
for line in "sim_ghost: $file, 20 ticks" "sim_replay: $file, 19 ticks" \
  "sim_replay: $file replayed; the car ended where the drive did" \
  "sim_race: $file, 20 ticks: the car where it starts, its ghost away"; do
  grep -qxF "$line" out.txt || { cat out.txt; echo "window_ghost_test: the Drives tab: no \"$line\""; exit 1; }
done
echo "window_ghost_test: ok"
