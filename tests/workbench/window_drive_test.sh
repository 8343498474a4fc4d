#!/usr/bin/env bash
# window_drive_test.sh SIM ROOT: drives in the window on a virtual display
# with keys held (W, D, E, SpaceBar), recording the drive with F5, and shows
# the live telemetry (F4); then replays the drive headless under the same
# settings and checks that every column came out exactly as recorded; beside
# the drive, what it was recorded under.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
settings='brantel_plugin_enabled 1
brantel_manual_transmission_0 1300
brantel_torque_addition 40'
{
  # Loaded, then changed: the drive is recorded under defaults, changed.
  echo "console preset_load defaults"
  while read -r line; do echo "console $line"; done <<< "$settings"
  cat <<'EOF2'
wait 10
key F5 down
key F5 up
key W down
wait 60
key E down
wait 3
key E up
key D down
wait 40
key Space down
wait 25
key Space up
key D up
wait 40
key W up
key F5 down
key F5 up
wait 5
key F4 down
key F4 up
frames 5
screenshot window.png
quit
EOF2
} > window.txt
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" > out.txt 2>&1 ||
  { cat out.txt; echo "window_drive_test: the window run failed"; exit 1; }
cat out.txt
drive=$(sed -n 's/^brantel-sim: recording \(.*\)$/\1/p' out.txt)
[[ $drive =~ ^out/drives/drive-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.csv$ ]] ||
  { echo "window_drive_test: the window did not say where the drive went ($drive)"; exit 1; }
grep -q "^brantel-sim: drive saved: $drive, [0-9]* ticks$" out.txt ||
  { echo "window_drive_test: no word of the saved drive"; exit 1; }
rows=$(($(wc -l < "$drive") - 1))
[[ $rows -gt 150 ]] || { echo "window_drive_test: only $rows rows in $drive"; exit 1; }
# Beside the drive, what it was recorded under.
info=${drive%.csv}.json
python3 - "$info" "$rows" <<'PY' || { cat "$info"; echo "window_drive_test: $info does not tell what the drive was recorded under"; exit 1; }
import json, re, sys
info = json.load(open(sys.argv[1]))
assert info["ticks"] == int(sys.argv[2]), info
assert info["preset"] == "defaults" and info["preset_changed"] is True, info
assert info["track"] is None, info
assert re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", info["started"]), info
PY
for key in W E D SpaceBar; do
  awk -F, "{ print \$NF }" "$drive" | tr '+' '\n' | grep -qx "$key" ||
    { echo "window_drive_test: the keys column never holds $key"; exit 1; }
done

cat > replay.sim <<EOF2
sim_game freeplay
sim_car spawn
$settings
sim_record replayed.csv
sim_replay $drive
sim_record stop
EOF2
"$sim" --headless --fresh --root "$root" --script replay.sim
tail -n +3 "$drive" | cut -d, -f2- > expected.txt
tail -n +2 replayed.csv | cut -d, -f2- > replayed.txt
if ! diff expected.txt replayed.txt > diff.txt; then
  echo "window_drive_test: the replay differs from the drive recorded in the window:"
  head -n 20 diff.txt
  exit 1
fi
# The drive went somewhere: forward and off the ground for a while.
awk -F, 'NR > 1 && $10 == 0 { air = 1 } NR > 1 && $9 > 500 { fast = 1 } END { exit !(air && fast) }' "$drive" ||
  { echo "window_drive_test: the drive never jumped or never got going"; exit 1; }
signature=$(head -c 8 window.png | od -An -tx1 | tr -d ' \n')
[[ $signature == 89504e470d0a1a0a ]] || { echo "window_drive_test: the screenshot is not a PNG"; exit 1; }
echo "window_drive_test: ok ($rows rows recorded in the window, replayed exactly)"
