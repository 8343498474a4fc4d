#!/usr/bin/env bash
# bad_drives_test.sh SIM ROOT: sim_replay of files that cannot be replayed.
# Each is a script error (exit 2) naming FILE:LINE, and nothing is replayed:
# a recording started before the replay holds no row.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"

# A good drive to spoil, as sim_record writes it.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn
sim_record good.csv
sim_input throttle 1
sim_tick 3
sim_record stop
EOF2
"$sim" --headless --root "$root" --fresh --script record.sim > /dev/null
header=$(head -n1 good.csv)
row=$(sed -n 2p good.csv)

# column NAME: its number in the header
column() { tr ',' '\n' <<< "$header" | grep -nx "$1" | cut -d: -f1; }
# with NAME VALUE: the good row with one field changed
with() { awk -F, -v OFS=, -v c="$(column "$1")" -v v="$2" '{ $c = v; print }' <<< "$row"; }

declare -a names files messages
add() { names+=("$1"); files+=("$2"); messages+=("$3"); }
add "missing file"        ""                                                       "nosuch.csv: cannot open the drive"
add "empty file"          ""                                                       "bad.csv:1: no header line"
add "no input column"     "$(sed 's/,boost,/,boosting,/' <<< "$header")
$row"                                                                              'bad.csv:1: the header has no column "boost"'
add "header only"         "$header"                                                "bad.csv:2: no rows to replay"
add "word for a number"   "$header
$row
$(with throttle fast)"                                                             'bad.csv:3: sim_input throttle: "fast" is not a finite number'
add "axis out of range"   "$header
$(with steer 1.5)"                                                                 "bad.csv:2: sim_input steer: 1.5 is outside -1"
add "flag not 0 or 1"     "$header
$(with jump 2)"                                                                    'bad.csv:2: sim_input jump: "2" must be 0 or 1'
add "short row"           "$header
$row
$row
1,2,3"                                                                             "bad.csv:4: 3 fields, the header has"
add "unknown key"         "$header
$(with keys E+Nope)"                                                               'bad.csv:2: keys: the game knows no key named "Nope"'
add "state not finite"    "$header
$(with vx inf)"                                                                    'bad.csv:2: vx: "inf" is not a finite number'
add "a tick without car"  "$header
$row
$(with x '' | awk -F, -v OFS=, '{ for (i = 2; i <= 18; ++i) $i = ""; print }')"  'bad.csv:3: sim_input throttle: "" is not a finite number'

failures=0
for i in "${!names[@]}"; do
  rm -f bad.csv after.csv
  target=bad.csv
  if [[ ${names[$i]} == "missing file" ]]; then target=nosuch.csv
  elif [[ ${names[$i]} == "empty file" ]]; then : > bad.csv
  else printf '%s\n' "${files[$i]}" > bad.csv
  fi
  cat > replay.sim <<EOF2
sim_game freeplay
sim_car spawn
sim_record after.csv
sim_replay $target
sim_echo "not reached"
EOF2
  set +e
  "$sim" --headless --root "$root" --fresh --script replay.sim > out.txt 2> err.txt
  status=$?
  set -e
  problem=""
  [[ $status -eq 2 ]] || problem="exit code $status, expected 2"
  grep -qF "replay.sim:4: ${messages[$i]}" err.txt || problem="$problem; no \"replay.sim:4: ${messages[$i]}\" in: $(cat err.txt)"
  [[ $(wc -l < after.csv) -eq 1 ]] || problem="$problem; ticks were replayed"
  ! grep -q "not reached" out.txt || problem="$problem; the script went on"
  if [[ -n $problem ]]; then
    echo "bad_drives_test: ${names[$i]}: ${problem#; }"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "bad_drives_test: ok (${#names[@]} bad files refused)"
