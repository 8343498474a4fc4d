#!/usr/bin/env bash
# replay_test.sh SIM ROOT: records a headless drive (throttle, steering, a
# held jump, boost, gear keys), replays it in a new process under the same
# settings and checks that every column of the new recording equals the
# recorded one to the last digit; then replays it with a bigger base speed
# and checks that the car went elsewhere.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"

settings='brantel_plugin_enabled 1
brantel_manual_transmission_0 1200
brantel_manual_transmission_1 1900
brantel_gravity_dynamic_enabled 1
brantel_torque_addition 30'

cat > record.sim <<EOF2
sim_game freeplay
sim_car spawn -3000 -1000 17 0 4000 0
$settings
sim_tick 30
sim_record drive.csv
sim_input throttle 1 steer 0.3
sim_tick 60
sim_key E 1
sim_tick 2
sim_key E 0
sim_input jump 1 pitch -0.4
sim_tick 20
sim_input jump 0 boost 1 roll 0.7
sim_tick 90
sim_key XboxTypeS_DPad_Up 1
sim_key E 1
sim_input boost 0 steer -1 handbrake 1 roll 0 pitch 0
sim_tick 45
sim_key XboxTypeS_DPad_Up 0
sim_key E 0
sim_input throttle -0.5 handbrake 0
sim_tick 60
sim_record stop
EOF2

replay_script() { # SETTINGS OUT.csv
  cat <<EOF2
sim_game freeplay
sim_car spawn 500 500 17
$1
sim_record $2
sim_replay drive.csv
sim_record stop
sim_expect speed >= 0
EOF2
}
replay_script "$settings" same.csv > same.sim
replay_script "$settings
brantel_base_speed_multiplier 2" other.sim.csv > other.sim

run() { "$sim" --headless --root "$root" --fresh --script "$1" > "$1.log" 2>&1 || { cat "$1.log"; echo "replay_test: $1 failed"; exit 1; }; }
run record.sim
run same.sim
run other.sim

rows=$(($(wc -l < drive.csv) - 1))
[[ $rows -eq 277 ]] || { echo "replay_test: the drive has $rows rows, expected 277"; exit 1; }
grep -q ',E$' drive.csv && grep -q ',E+XboxTypeS_DPad_Up$' drive.csv ||
  { echo "replay_test: the drive's keys column does not hold the held keys"; exit 1; }
# The replay starts from the first row's state: its rows are the drive's from
# the second on. Every column but the time must match exactly.
tail -n +3 drive.csv | cut -d, -f2- > expected.txt
tail -n +2 same.csv | cut -d, -f2- > replayed.txt
if ! diff expected.txt replayed.txt > diff.txt; then
  echo "replay_test: the replay under the same settings differs from the drive:"
  head -n 20 diff.txt
  exit 1
fi
[[ $(head -n1 drive.csv) == "$(head -n1 same.csv)" ]] || { echo "replay_test: the headers differ"; exit 1; }
tail -n +2 other.sim.csv | cut -d, -f2- > other.txt
if diff -q expected.txt other.txt > /dev/null; then
  echo "replay_test: a bigger base speed replayed the drive the same way"
  exit 1
fi
# The same inputs reached the car under the other settings (the input
# columns 11 to 18 of the file, 10 to 17 here), only the car went elsewhere.
cut -d, -f10-17 expected.txt > inputs.txt
cut -d, -f10-17 other.txt | diff -q inputs.txt - > /dev/null ||
  { echo "replay_test: the replay under other settings did not get the drive's inputs"; exit 1; }
echo "replay_test: ok ($rows rows replayed exactly; base speed x2 drove elsewhere)"
