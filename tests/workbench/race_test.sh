#!/usr/bin/env bash
# race_test.sh SIM ROOT: sim_race puts the local car where a recorded drive
# starts, in the state its first row holds (place, speed, boost), and starts
# the drive's ghost with it; a replay under way in the window is not needed
# for it, and what it refuses is a script error.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
fail() { cat race.out 2>/dev/null; echo "race_test: $*"; exit 1; }

# A drive that starts on the move, part of the tank burnt.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn -600 -1300 17 0 0 0
sim_input throttle 1 boost 1
sim_tick 60
sim_input boost 0
sim_record drive.csv
sim_tick 90
sim_record stop
EOF2
"$sim" --headless --fresh --root "$root" --script record.sim > /dev/null
IFS=, read -r _ x y z _ _ _ speed _ < <(sed -n 2p drive.csv)

cat > race.sim <<EOF2
sim_game freeplay
sim_car spawn 2000 2000 17 0 16384 0
sim_tick 30
sim_race drive.csv
sim_expect location.x ~ $x 0.01
sim_expect location.y ~ $y 0.01
sim_expect location.z ~ $z 0.01
sim_expect speed ~ $speed 0.01
sim_ghost off
EOF2
"$sim" --headless --fresh --root "$root" --script race.sim > race.out 2>&1 || fail "the race script failed"
grep -qx "sim_race: drive.csv, 90 ticks: the car where it starts, its ghost away" race.out || fail "no word of the race"
grep -qx "sim_ghost: the ghost is gone" race.out || fail "sim_race showed no ghost"

# The car races on from there: a tick later it has gone on as the drive did.
cat > race-on.sim <<EOF2
sim_game freeplay
sim_car spawn 2000 2000 17 0 16384 0
sim_race drive.csv
sim_input throttle 1
sim_tick 1
sim_expect speed > $speed
EOF2
"$sim" --headless --fresh --root "$root" --script race-on.sim > race.out 2>&1 || fail "the car did not race on from the drive's start"

# What it refuses.
for args in "" "nosuch.csv" "drive.csv more"; do
  printf 'sim_game freeplay\nsim_car spawn\nsim_race %s\n' "$args" > bad.sim
  set +e
  "$sim" --headless --fresh --root "$root" --script bad.sim > race.out 2>&1
  status=$?
  set -e
  [[ $status -ne 0 ]] || fail "sim_race $args was taken"
done
printf 'sim_game freeplay\nsim_race drive.csv\n' > nocar.sim
! "$sim" --headless --fresh --root "$root" --script nocar.sim > race.out 2>&1 || fail "sim_race without a car was taken"
grep -q "there is no local car" race.out || fail "sim_race without a car did not say why"
echo "race_test: ok"
