#!/usr/bin/env bash
# camera_command_test.sh SIM ROOT PROBE: sim_camera headless. The arena
# camera shows the top-down plan and the car camera the 3-D view again; the
# car camera follows the car a replay drives; bad words are script errors
# that say how to use it, in a script and in a window script alike.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
fail() { echo "camera_command_test: $*"; exit 1; }

cat > record.sim <<'SIM'
sim_game freeplay
sim_car spawn -1500 -2500 17 0 0 0
sim_record drive.csv
sim_input throttle 1 steer 0.3
sim_tick 120
sim_record stop
SIM
"$sim" --headless --fresh --root "$root" --script record.sim > /dev/null

cat > camera.sim <<'SIM'
sim_game freeplay
sim_car spawn 0 -1500 17 0 16384 0
sim_frame 3
sim_screenshot car.png
sim_camera arena
sim_frame
sim_screenshot arena.png
sim_camera car
sim_frame
sim_screenshot back.png
sim_replay drive.csv
sim_frame 30
sim_screenshot replayed.png
sim_expect location.x > -1400
SIM
"$sim" --headless --fresh --root "$root" --script camera.sim > out.txt 2>&1 || { cat out.txt; fail "the camera script failed"; }
# The plan's dark surround beside the field; the 3-D view has none of it.
surround() { "$probe" "$1" 18 22 28 2 0 100 380 500 | awk '{print $1}'; }
(( $(surround out/arena.png) > 50000 )) || fail "sim_camera arena did not show the arena from above"
(( $(surround out/car.png) < 100 )) || fail "the car camera is not the default"
(( $(surround out/back.png) < 100 )) || fail "sim_camera car did not come back to the 3-D view"
# Behind the car, wherever the replay took it: its blue body low in the
# middle (lit as it faces, so any blue; the box holds only car and floor).
blue() { "$probe" "$1" 30 70 170 75 590 430 690 560 | awk '{print $1}'; }
(( $(blue out/car.png) > 5000 )) || fail "no car behind which the camera stands"
(( $(blue out/replayed.png) > 5000 )) || fail "the camera did not follow the replayed car"

for words in "" "top" "car ball"; do
  printf 'sim_camera %s\n' "$words" > bad.sim
  status=0
  "$sim" --headless --fresh --root "$root" --script bad.sim > out.txt 2>&1 || status=$?
  [[ $status -eq 2 ]] && grep -qF "bad.sim:1: usage: sim_camera car | ball | arena" out.txt ||
    { cat out.txt; fail "sim_camera $words: exit $status"; }
done
printf 'camera top\nquit\n' > steps.txt
status=0
BRANTEL_WINDOW_SCRIPT=steps.txt "$sim" --fresh --root "$root" > out.txt 2>&1 || status=$?
[[ $status -eq 2 ]] && grep -qF "usage: camera car|ball|arena" out.txt || { cat out.txt; fail "camera top in a window script: exit $status"; }
echo "camera_command_test: ok"
