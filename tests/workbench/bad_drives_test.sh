#!/usr/bin/env bash
# bad_drives_test.sh SIM ROOT: sim_replay of files that cannot be replayed.
# Each is a script error (exit 2) naming FILE:LINE, and nothing is replayed:
# a recording started before the replay holds no row. Odd files (a pipe, a
# device, a folder, a huge file) are refused without being read. Then the
# files that do replay: a last row cut short (the whole rows before it), a
# byte-order mark, numbers below a float's normal range.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"

# A good drive to spoil, as sim_record writes it, and one whose car is gone
# for a tick.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn
sim_record good.csv
sim_input throttle 1
sim_tick 3
sim_record gap.csv
sim_tick 1
sim_car despawn
sim_tick 1
sim_car spawn
sim_tick 1
sim_record stop
EOF2
"$sim" --headless --root "$root" --fresh --script record.sim > /dev/null
header=$(head -n1 good.csv)
row=$(sed -n 2p good.csv)
carless=$(sed -n 3p gap.csv)
[[ $carless == 0.016667,,* ]] || { echo "bad_drives_test: no tick without the car in gap.csv: $carless"; exit 1; }

# column NAME: its number in the header
column() { tr ',' '\n' <<< "$header" | grep -nx "$1" | cut -d: -f1; }
# with NAME VALUE [NAME VALUE]...: the good row with these fields changed
with() {
  local -a fields
  IFS=, read -ra fields <<< "$row,"
  while (($# > 1)); do fields[$(($(column "$1") - 1))]=$2; shift 2; done
  (IFS=,; printf '%s\n' "${fields[*]}")
}
long=$(head -c 2097152 /dev/zero | tr '\0' 7)

declare -a names files messages
add() { names+=("$1"); files+=("$2"); messages+=("$3"); }
# Files named by a word are made below; the others hold the text given.
add "missing file"        @missing                                                 "cannot open nosuch.csv: No such file or directory"
add "folder"              @folder                                                  "bad.csv is a folder, not a file"
add "pipe"                @pipe                                                    "bad.csv is not a regular file"
add "device"              @device                                                  "/dev/zero is not a regular file"
add "huge file"           @huge                                                    "bad.csv is larger than 256 MB"
add "empty file"          ""                                                       "bad.csv:1: no header line"
add "no input column"     "$(sed 's/,boost,/,boosting,/' <<< "$header")
$row"                                                                              'bad.csv:1: the header has no column "boost"'
add "column named twice"  "$(sed 's/,vy,/,x,/' <<< "$header")
$row"                                                                              'bad.csv:1: the header names the column "x" twice (columns 2 and 6)'
add "header only"         "$header"                                                "bad.csv:2: no rows to replay"
add "word for a number"   "$header
$row
$(with throttle fast)"                                                             'bad.csv:3: sim_input throttle: "fast" is not a finite number'
add "long field"          "$header
$(with vx "$long")"                                                                'bad.csv:2: vx: "7777777777777777777777777777777777777777..." (2097152 bytes) is not a finite number'
add "number beyond a float" "$header
$(with vx 1e39)"                                                                   'bad.csv:2: vx: "1e39" is not a finite number'
add "axis out of range"   "$header
$(with steer 1.5)"                                                                 "bad.csv:2: sim_input steer: 1.5 is outside -1"
add "flag not 0 or 1"     "$header
$(with jump 2)"                                                                    'bad.csv:2: sim_input jump: "2" must be 0 or 1'
add "short row"           "$header
$row
$(with time 1)
1,2,3"                                                                             "bad.csv:4: 3 fields, the header has"
add "unknown key"         "$header
$(with keys E+Nope)"                                                               'bad.csv:2: keys: the game knows no key named "Nope"'
add "state not finite"    "$header
$(with vx inf)"                                                                    'bad.csv:2: vx: "inf" is not a finite number'
add "time running back"   "$header
$(with time 1)
$(with time 0.5)"                                                                  "bad.csv:3: time 0.5 is not later than the row before"
add "a tank over full"    "$header
$(with boost_amount 200)"                                                          "bad.csv:2: boost_amount: 200 is outside the tank's 0"
add "no rotation"         "$header
$(with quat_w 0 quat_x 0 quat_y 0 quat_z 0)"                                       "bad.csv:2: quat_w … quat_z: the orientation's length is 0, not 1"
add "a lap of letters"    "$header
$(with lap abc)"                                                                   'bad.csv:2: lap: "abc" is not a count'
add "a tick without car"  "$header
$row
$carless
$row"                                                                              'bad.csv:3: no car in this tick'
add "only a cut row"      @cut                                                     'bad.csv:2: no rows to replay (bad.csv:2: the last row is cut short'

failures=0
for i in "${!names[@]}"; do
  rm -rf bad.csv after.csv
  target=bad.csv
  case ${files[$i]} in
    @missing) target=nosuch.csv ;;
    @folder) mkdir bad.csv ;;
    @pipe) mkfifo bad.csv ;;
    @device) target=/dev/zero ;;
    @huge) truncate -s 300M bad.csv ;;
    @cut) printf '%s\n%s' "$header" "${row:0:40}" > bad.csv ;;
    "") : > bad.csv ;;
    *) printf '%s\n' "${files[$i]}" > bad.csv ;;
  esac
  cat > replay.sim <<EOF2
sim_game freeplay
sim_car spawn
sim_record after.csv
sim_replay $target
sim_echo "not reached"
EOF2
  set +e
  timeout 60 "$sim" --headless --root "$root" --fresh --script replay.sim > out.txt 2> err.txt
  status=$?
  set -e
  problem=""
  [[ $status -eq 2 ]] || problem="exit code $status, expected 2"
  grep -qF -- "replay.sim:4: ${messages[$i]}" err.txt ||
    problem="$problem; no \"replay.sim:4: ${messages[$i]}\" in: $(head -c 600 err.txt)"
  [[ $(wc -c < err.txt) -lt 600 ]] || problem="$problem; $(wc -c < err.txt) bytes of messages"
  [[ $(wc -l < after.csv) -eq 1 ]] || problem="$problem; ticks were replayed"
  ! grep -q "not reached" out.txt || problem="$problem; the script went on"
  if [[ -n $problem ]]; then
    echo "bad_drives_test: ${names[$i]}: ${problem#; }"
    failures=$((failures + 1))
  fi
done
rm -rf bad.csv

# drive NAME FILE ROWS MESSAGE [LINE]: FILE replays its ROWS rows (the first
# places the car) and the run says MESSAGE on standard error, or nothing
# when ""; LINE runs before the replay.
drive() {
  cat > replay.sim <<EOF2
sim_game freeplay
sim_car spawn
${5:-}
sim_record after.csv
sim_replay $2
sim_record stop
EOF2
  local problem="" status=0
  timeout 60 "$sim" --headless --root "$root" --fresh --script replay.sim > out.txt 2> err.txt || status=$?
  [[ $status -eq 0 ]] || problem="exit code $status: $(head -c 600 err.txt)"
  [[ $(($(wc -l < after.csv) - 1)) -eq $(($3 - 1)) ]] || problem="$problem; $(($(wc -l < after.csv) - 1)) ticks replayed, not $(($3 - 1))"
  if [[ -n $4 ]]; then grep -qF -- "$4" err.txt || problem="$problem; no \"$4\" in: $(cat err.txt)"
  else [[ ! -s err.txt ]] || problem="$problem; messages: $(cat err.txt)"
  fi
  if [[ -n $problem ]]; then
    echo "bad_drives_test: $1: ${problem#; }"
    failures=$((failures + 1))
  fi
}
{ cat good.csv; sed -n 3p good.csv | head -c 50; } > cut.csv
drive "a last row cut short" cut.csv 3 "sim_replay: cut.csv:5: the last row is cut short ("
grep -qF "fields and no end of line, as a recording stopped while writing it leaves it); it is left out" err.txt ||
  { echo "bad_drives_test: the cut row is not said to be left out: $(cat err.txt)"; failures=$((failures + 1)); }
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' good.csv; } > bom.csv
drive "a byte-order mark and CRLF lines" bom.csv 3 ""
{ echo "$header"; with vx 1.0831762e-38 vy -1e-45 ang_vel_z 4.5e-41; with vx 1e-40 time 1; with vx 0 time 2; } > tiny.csv
# With the game stopped the car stays as the first row put it, to the last bit.
drive "numbers below a float's normal range" tiny.csv 3 "" "sim_physics off"
[[ $(sed -n 2p after.csv | cut -d, -f5,6,26) == 1.0831762e-38,-1e-45,4.5e-41 ]] ||
  { echo "bad_drives_test: the car was not put where the drive's first row says: $(sed -n 2p after.csv)"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] || exit 1
echo "bad_drives_test: ok (${#names[@]} bad files refused, 3 odd ones replayed)"
