#!/usr/bin/env bash
# plot_test.sh SIM ROOT: brantel-plot and brantel-summary, beside SIM, on
# recorded runs and on files they must refuse.
set -euo pipefail
sim=$1 root=$2
bin=$(dirname "$sim")
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
fail() { echo "plot_test: $*"; exit 1; }

cat > run.sim <<'EOF2'
sim_game freeplay
sim_car spawn -2000 0 17
sim_input throttle 1
sim_tick 120
sim_input jump 1
sim_tick 60
EOF2
"$sim" --headless --root "$root" --fresh --script run.sim --record slow.csv > /dev/null
"$sim" --headless --root "$root" --fresh --script run.sim --record fast.csv \
  --console "brantel_plugin_enabled 1" --console "brantel_base_speed_multiplier 2" > /dev/null

is_png() { [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]; }
"$bin/brantel-plot" two.png slow.csv fast.csv || fail "plotting two runs failed"
is_png two.png || fail "two.png is not a PNG"
"$bin/brantel-plot" --paths paths.png slow.csv || fail "plotting with paths failed"
is_png paths.png || fail "paths.png is not a PNG"

# The table on a run whose figures are known: rows half a second apart, the
# fastest 1999 uu/s, 1000 reached at 1 s, 1 uu along x a row, a quarter of a
# second without a car; in the air the two rows before the gap (1 s) and the
# quarter after it, neither the gap nor a distance across it; no spin column.
cat > known.csv <<'EOF2'
time,x,y,z,speed,on_ground
0.5,0,0,17,500,1
1.0,1,0,17,1000,0
1.5,2,0,17,1500,0
1.75,,,,,
2.0,3,0,17,1999,0
2.5,4,0,17,1200,1
EOF2
"$bin/brantel-summary" known.csv > table.txt || fail "the table of known.csv failed"
cat table.txt
read -r -a cells <<< "$(sed -n 2p table.txt)"
[[ "${cells[*]}" == "known 1999.0 1.000 never 3.0 1.250 -" ]] || fail "known.csv gave: ${cells[*]}"

# Files the tools refuse: exit 2 and a message naming the file.
printf 'time,x,y\n0.1,1,2\n' > columns.csv
printf 'time,x,y,z,vx,speed,forward_speed\n0.1,1,2,3,4,five,6\n' > word.csv
: > empty.csv
cases=(
  "missing.csv|missing.csv: no such file"
  "columns.csv|columns.csv: no column speed, forward_speed, z"
  "word.csv|word.csv:2: speed: \"five\" is not a finite number"
  "empty.csv|empty.csv:1: no header line"
)
for case in "${cases[@]}"; do
  file=${case%%|*} message=${case#*|}
  set +e
  "$bin/brantel-plot" bad.png slow.csv "$file" 2> err.txt
  status=$?
  set -e
  [[ $status -eq 2 ]] || fail "$file: exit code $status, expected 2"
  grep -qF "brantel-plot: $message" err.txt || fail "$file: no \"$message\" in: $(cat err.txt)"
  [[ ! -e bad.png ]] || fail "$file: a picture was written all the same"
done
echo "plot_test: ok"
