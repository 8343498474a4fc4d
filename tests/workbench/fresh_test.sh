#!/usr/bin/env bash
# fresh_test.sh SIM ROOT: --fresh runs on a throwaway copy of the root's
# cfg/: saved values of the root play no part, writeconfig and presets work
# inside the run, and the root's files are byte for byte as before when it
# ends, its scratch folder gone.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
mkdir -p "$work/tmp" "$work/root/cfg/presets"
# Saved values of an earlier run, as the demo and the window used to leave them.
cat > "$work/root/cfg/config.cfg" <<'EOF2'
brantel_plugin_enabled "1"
brantel_infinite_speed_enabled "1"
brantel_max_speed "3000"
brantel_gravity "900"
EOF2
echo 'brantel_car_scale "2"' > "$work/root/cfg/presets/big.cfg"
snapshot() { (cd "$work/root" && find . -exec ls -ld --time-style=+%s.%N {} + | awk '{$2=""; print}' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot > "$work/before.txt"

cat > "$work/fresh.sim" <<'EOF2'
sim_expect var brantel_plugin_enabled == 0
sim_expect var brantel_max_speed == 2300
sim_expect var brantel_infinite_speed_enabled == 0
brantel_max_speed 2800
writeconfig
exec presets/big.cfg
sim_expect var brantel_car_scale == 2
preset_save mine
preset_load defaults
sim_expect var brantel_car_scale == 1
sim_expect var brantel_max_speed == 2300
preset_load mine
sim_expect var brantel_car_scale == 2
sim_expect var brantel_max_speed == 2800
sim_game freeplay
sim_car spawn
sim_tick
sim_expect maxspeed 2300
EOF2
cd "$work"
TMPDIR="$work/tmp" "$sim" --headless --fresh --root "$work/root" --script "$work/fresh.sim" > out.txt 2>&1 ||
  { cat out.txt; echo "fresh_test: the run did not start from defaults"; exit 1; }
snapshot > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || { echo "fresh_test: the root changed"; exit 1; }
[[ -z $(ls -A "$work/tmp") ]] || { echo "fresh_test: left behind: $(ls -A "$work/tmp")"; exit 1; }

# Without --fresh the same root's saved values apply (the first expectation fails).
set +e
"$sim" --headless --root "$work/root" --script "$work/fresh.sim" > out.txt 2>&1
status=$?
set -e
[[ $status -eq 1 ]] || { cat out.txt; echo "fresh_test: without --fresh the saved values did not apply ($status)"; exit 1; }
echo "fresh_test: ok"
