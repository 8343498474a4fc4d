#!/usr/bin/env bash
# ghost_test.sh SIM ROOT PROBE: sim_ghost headless. A drive recorded with
# sim_record is shown as a see-through car where the drive's row for the
# ticks since sim_ghost puts it (found on screenshots of the whole arena from
# above), gone after sim_ghost off; and the files and
# words sim_ghost refuses, each a script error naming what is wrong.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"

# A car driving along +x, below the local car on screen.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn -600 -1300 17 0 0 0
sim_record drive.csv
sim_input throttle 1
sim_tick 150
sim_record stop
EOF2
"$sim" --headless --fresh --root "$root" --script record.sim > /dev/null

cat > ghost.sim <<'EOF2'
sim_game freeplay
sim_camera arena
sim_car spawn 0 -1500 17 0 16384 0
sim_tick 30
sim_ghost drive.csv
sim_tick 60
sim_frame
sim_screenshot at60.png
sim_tick 40
sim_frame
sim_screenshot at100.png
sim_ghost off
sim_frame
sim_screenshot off.png
EOF2
"$sim" --headless --fresh --root "$root" --script ghost.sim > ghost.out 2>&1 || { cat ghost.out; exit 1; }
grep -qx "sim_ghost: drive.csv, 150 ticks" ghost.out || { cat ghost.out; echo "ghost_test: no word of the ghost"; exit 1; }

# The ghost's colour: see-through white over the field's green. The whole
# arena is fitted with a 16 px margin, goals included (0.0573 px/uu), a car
# drawn 16 px long.
fill="129 159 147 14"
check() { # check PNG ROW: the ghost's pixels centred where the drive's row puts it
  local png=$1 row=$2 gx gy count cx cy ex ey
  IFS=, read -r _ gx gy _ < <(sed -n "$((row + 2))p" drive.csv)
  ex=$(awk -v x="$gx" 'BEGIN { printf "%.1f", 640 + x * 688 / 12000 }')
  ey=$(awk -v y="$gy" 'BEGIN { printf "%.1f", 360 + y * 688 / 12000 }')
  # Looked for within 30 pixels of where it should be: the field's lines
  # have edges of about its colour.
  read -r count cx cy < <("$probe" "$png" $fill $(awk -v x="$ex" -v y="$ey" \
    'BEGIN { printf "%d %d %d %d", x - 30, y - 30, x + 30, y + 30 }'))
  awk -v n="$count" -v cx="$cx" -v cy="$cy" -v ex="$ex" -v ey="$ey" \
    'BEGIN { d = (cx - ex) ^ 2 + (cy - ey) ^ 2; exit !(n > 60 && d < 9) }' ||
    { echo "ghost_test: $png: $count ghost pixels around $cx $cy, wanted them around $ex $ey (row $row at $gx $gy)"; exit 1; }
}
check out/at60.png 60
check out/at100.png 100
IFS=, read -r _ gx gy _ < <(sed -n "102p" drive.csv)
read -r count _ < <("$probe" out/off.png $fill $(awk -v x="$gx" -v y="$gy" \
  'BEGIN { x = 640 + x * 688 / 12000; y = 360 + y * 688 / 12000; printf "%d %d %d %d", x - 30, y - 30, x + 30, y + 30 }'))
[[ $count -lt 20 ]] || { echo "ghost_test: $count ghost pixels after sim_ghost off"; exit 1; }

# What sim_ghost refuses: each a script error (exit 2) with its reason.
header=$(head -n1 drive.csv)
printf '%s\n%s\n' "$header" "$(sed -n 2p drive.csv | sed 's/^\([^,]*\),[^,]*,/\1,north,/')" > bad.csv
declare -a names scripts messages
add() { names+=("$1"); scripts+=("$2"); messages+=("$3"); }
add "no file"          "sim_ghost"                                   "ghost.sim:2: usage: sim_ghost FILE.csv | off"
add "two files"        "sim_ghost drive.csv drive.csv"               "ghost.sim:2: usage: sim_ghost FILE.csv | off"
add "missing file"     "sim_ghost nosuch.csv"                        "ghost.sim:2: cannot open nosuch.csv"
add "bad row"          "sim_ghost bad.csv"                           "ghost.sim:2: bad.csv:2:"
add "being recorded"   $'sim_car spawn\nsim_record rec.csv\nsim_ghost rec.csv' "ghost.sim:4: sim_ghost: rec.csv is being recorded"
for i in "${!names[@]}"; do
  printf 'sim_game freeplay\n%s\n' "${scripts[$i]}" > ghost.sim
  status=0
  "$sim" --headless --fresh --root "$root" --script ghost.sim > out.txt 2>&1 || status=$?
  [[ $status -eq 2 ]] || { cat out.txt; echo "ghost_test: ${names[$i]}: exit $status, not 2"; exit 1; }
  grep -qF -- "${messages[$i]}" out.txt ||
    { cat out.txt; echo "ghost_test: ${names[$i]}: no \"${messages[$i]}\""; exit 1; }
done
# Taking away a ghost that is not there is said, and no error.
printf 'sim_ghost off\n' > ghost.sim
"$sim" --headless --fresh --root "$root" --script ghost.sim > out.txt 2>&1 || { cat out.txt; exit 1; }
grep -qx "sim_ghost off: no ghost is shown" out.txt || { cat out.txt; echo "ghost_test: off without a ghost"; exit 1; }
echo "ghost_test: ok"
