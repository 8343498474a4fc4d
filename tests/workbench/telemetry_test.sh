#!/usr/bin/env bash
# telemetry_test.sh SIM ROOT: sim_record's columns as a script sees them:
# time counts from the recording's start, the car's rotation and spin are
# the car's (not the driver's sticks), keys are the held ones.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
cat > run.sim <<'EOF2'
sim_game freeplay
sim_car spawn 0 0 17 0 16384 0
sim_tick 250
sim_record run.csv
sim_key Q 1
sim_key LeftShift 1
sim_input roll 1 jump 1
sim_tick 30
sim_record stop
EOF2
"$sim" --headless --root "$root" --fresh --script run.sim > /dev/null
[[ $(wc -l < run.csv) -eq 31 ]] || { echo "telemetry_test: $(wc -l < run.csv) lines, expected 31"; exit 1; }
/usr/bin/python3 - <<'EOF2'
import csv, sys
rows = list(csv.DictReader(open("run.csv")))
def fail(why):
    print("telemetry_test:", why); sys.exit(1)
if rows[0]["time"] != "0.008333" or rows[-1]["time"] != "0.250000":
    fail(f"time runs {rows[0]['time']} .. {rows[-1]['time']}, expected 0.008333 .. 0.250000 from the start")
# The ball starts on the car at the centre spot and rolls off it, and the
# tyres let a car settling on its springs turn by a rounding's worth: a few
# thousandths of a unit, no more.
if abs(float(rows[0]["car_yaw"]) - 16384) > 0.5:
    fail(f"car_yaw {rows[0]['car_yaw']}, expected the spawn's 16384")
if any(r["keys"] != "Q+LeftShift" for r in rows):
    fail(f"keys {rows[0]['keys']}, expected Q+LeftShift")
last = rows[-1]
# In the air, full roll input: the car rolls (rad/s about its nose, +y here).
if last["roll"] != "1" or float(last["ang_vel_y"]) == 0.0 or float(last["car_roll"]) == 0.0:
    fail(f"rolling in the air left ang_vel_y {last['ang_vel_y']}, car_roll {last['car_roll']}")
EOF2
echo "telemetry_test: ok"
