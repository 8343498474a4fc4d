#!/usr/bin/env bash
# compare_test.sh SIM ROOT SOURCE: scripts/compare.sh on a short scenario and
# on a recorded drive, defaults against a preset of the test's own, and the
# arguments it refuses; on a track, the total and the best of several laps,
# and a car that does not finish.
set -euo pipefail
sim=$1 root=$2 source=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cd "$work"
fail() { echo "compare_test: $*"; exit 1; }
mkdir -p root/cfg/presets
printf '# Twice the base speed\nbrantel_plugin_enabled "1"\nbrantel_base_speed_multiplier "2"\nbrantel_base_speed_limit "2600"\n' \
  > root/cfg/presets/quick.cfg
export BRANTEL_SIM=$sim BRANTEL_ROOT=$work/root
cat > short.sim <<'EOF2'
sim_game freeplay
sim_car spawn -3000 0 17
sim_input throttle 1
sim_tick 240
EOF2
"$source/scripts/compare.sh" short.sim defaults quick out > table.txt || { cat table.txt; fail "the comparison failed"; }
cat table.txt
[[ $(head -c 8 out/compare.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no compare.png"
read -r -a plain <<< "$(grep '^defaults ' table.txt)"
read -r -a quick <<< "$(grep '^quick ' table.txt)"
[[ ${#plain[@]} -eq 7 && ${#quick[@]} -eq 7 ]] || fail "the table has no row for each run"
# The game alone tops out at 1410 uu/s on the throttle; twice the base speed goes further.
awk -v p="${plain[1]}" 'BEGIN { exit !(p > 1300 && p < 1411) }' || fail "defaults reached ${plain[1]} uu/s"
awk -v p="${plain[1]}" -v q="${quick[1]}" 'BEGIN { exit !(q > p + 300) }' || fail "quick reached ${quick[1]} uu/s"
[[ ${plain[3]} == never ]] || fail "defaults reached 2000 uu/s at ${plain[3]}"
[[ $(($(wc -l < out/defaults.csv) - 1)) -eq 240 ]] || fail "the defaults run has $(wc -l < out/defaults.csv) lines"

# A drive: recorded under defaults, replayed under both.
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn
sim_record drive.csv
sim_input throttle 1
sim_tick 90
sim_input steer 1
sim_tick 120
EOF2
"$sim" --headless --fresh --root root --script record.sim > /dev/null
"$source/scripts/compare.sh" --drive drive.csv defaults quick drive-out > drive-table.txt ||
  { cat drive-table.txt; fail "the drive comparison failed"; }
[[ -f drive-out/compare.png && -f drive-out/quick.csv ]] || fail "the drive comparison wrote no picture"
# Under the settings it was recorded with the replay is the drive itself.
diff <(tail -n +3 drive.csv | cut -d, -f2-) <(tail -n +2 drive-out/defaults.csv | cut -d, -f2-) > /dev/null ||
  fail "the drive replayed under defaults is not the drive"
! diff -q drive-out/defaults.csv drive-out/quick.csv > /dev/null || fail "quick drove the drive the same way"
# and every figure of its row is the drive's own, counted from the same start.
"$(dirname "$sim")/brantel-summary" drive.csv > own-table.txt
read -r -a own <<< "$(sed -n 2p own-table.txt)"
read -r -a replayed <<< "$(grep '^defaults ' drive-table.txt)"
[[ ${#own[@]} -eq 7 && "${own[*]:1}" == "${replayed[*]:1}" ]] ||
  fail "the drive's figures differ between its own table and the comparison's: $(cat own-table.txt drive-table.txt)"

# A drive on a track, said so beside it as the window's F5 does: replayed
# on that track, so that under its own settings it is the drive again.
cat > track-record.sim <<'EOF2'
sim_game freeplay
sim_car spawn
sim_arena banked
sim_autopilot on
sim_record banked-drive.csv
sim_tick 600
sim_record stop
EOF2
"$sim" --headless --fresh --root root --script track-record.sim > /dev/null
printf '{"started": "2026-12-17 09:00:00", "ticks": 600, "preset": null, "preset_changed": false, "track": "banked"}\n' \
  > banked-drive.json
"$source/scripts/compare.sh" --drive banked-drive.csv defaults quick banked-drive-out > banked-drive.txt ||
  { cat banked-drive.txt; fail "the comparison of a drive on a track failed"; }
grep -qx "sim_arena banked" banked-drive-out/replay.sim || fail "the drive on a track was not replayed there"
# The autopilot does not run in the replay; the replayed car drives the rows.
diff <(tail -n +3 banked-drive.csv | cut -d, -f2-4) <(tail -n +2 banked-drive-out/defaults.csv | cut -d, -f2-4) > /dev/null ||
  fail "the drive on the track replayed under its own settings is not the drive"
printf '{"started": "x", "ticks": 1, "preset": null, "preset_changed": false, "track": "nosuch"}\n' > banked-drive.json

# The standard turning run steers as a driver does, so a preset with extra
# turning torque turns faster than the defaults (the last column, °/s). On the
# ground the tyres hold part of the torque back (about 10 °/s more at full lock
# and 1500 uu/s); a run that steered without yaw would turn exactly as the
# defaults do.
"$source/scripts/compare.sh" "$source/scripts/tuning/turning.sim" defaults street turning > turning.txt ||
  { cat turning.txt; fail "the turning comparison failed"; }
read -r -a plain <<< "$(grep '^defaults ' turning.txt)"
read -r -a street <<< "$(grep '^street ' turning.txt)"
awk -v p="${plain[6]}" -v s="${street[6]}" 'BEGIN { exit !(p > 50 && s > p + 2) }' ||
  fail "street turned at ${street[6]} °/s, the defaults at ${plain[6]} °/s"

# A track: the autopilot laps the oval twice under each preset from the same
# spawn; the table holds both laps and their sectors side by side.
"$source/scripts/compare.sh" --track banked defaults quick 2 banked-out > banked.txt ||
  { cat banked.txt; fail "the track comparison failed"; }
cat banked.txt
# sim_tick_until's own cap is ten minutes, which 40 laps of the oval outlast:
# the run is given ten minutes a lap.
grep -qx "sim_tick_until lap 2 144000" banked-out/laps.sim ||
  fail "the laps are not given ten minutes each: $(grep sim_tick_until banked-out/laps.sim)"
[[ $(head -c 8 banked-out/compare.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no compare.png of the track"
for row in "lap 1" "lap 2" "  sector 4"; do
  read -r -a cells <<< "$(grep "^$row " banked.txt | sed "s/^$row//")"
  [[ ${#cells[@]} -eq 6 && ${cells[1]} == s && ${cells[3]} == s ]] || fail "no times of both runs for $row"
done
# Two laps: their total, and the best of them, for each run.
read -r -a lap1 <<< "$(grep '^lap 1 ' banked.txt | sed 's/^lap 1//')"
read -r -a lap2 <<< "$(grep '^lap 2 ' banked.txt | sed 's/^lap 2//')"
read -r -a total <<< "$(grep '^total ' banked.txt | sed 's/^total//')"
read -r -a best <<< "$(grep '^best lap ' banked.txt | sed 's/^best lap//')"
for i in 0 2; do
  awk -v a="${lap1[$i]}" -v b="${lap2[$i]}" -v t="${total[$i]}" -v m="${best[$i]}" \
    'BEGIN { exit !(t - (a + b) < 0.0011 && (a + b) - t < 0.0011 && m == (a < b ? a : b)) }' ||
    fail "total ${total[$i]} and best ${best[$i]} of laps ${lap1[$i]} and ${lap2[$i]}"
done

# A car that does not finish is a row that says so; the other run is timed
# all the same, and the comparison succeeds.
printf '// Crawls\nbrantel_plugin_enabled "1"\nbrantel_max_speed "50"\n' > root/cfg/presets/crawl.cfg
"$source/scripts/compare.sh" --track banked crawl defaults 1 crawl-out > crawl.txt ||
  { cat crawl.txt; fail "the comparison with a car that does not finish failed"; }
grep -q '^lap 1 .*did not finish: never reached the start line *[0-9.]* s$' crawl.txt ||
  { cat crawl.txt; fail "no row of the car that did not finish beside the other's time"; }
[[ -f crawl-out/compare.png ]] || fail "no picture of the comparison with a car that does not finish"

# Under the defaults full throttle holds the car at 1410 uu/s: each lap of
# the 27,707 uu line takes about 19.7 s; twice the base speed laps faster.
awk -v p="${lap2[0]}" -v q="${lap2[2]}" 'BEGIN { exit !(p > 19 && p < 21 && q < p - 1) }' ||
  fail "lap 2 took ${lap2[0]} s under the defaults, ${lap2[2]} s under quick"

# What it refuses, exit 2 with a reason.
refused() { # MESSAGE ARGS...
  local message=$1; shift
  set +e
  "$source/scripts/compare.sh" "$@" > out.txt 2> err.txt
  local status=$?
  set -e
  [[ $status -eq 2 ]] || fail "compare.sh $*: exit code $status, expected 2"
  grep -qF "$message" err.txt || fail "compare.sh $*: no \"$message\" in: $(cat err.txt)"
}
refused "usage: scripts/compare.sh" short.sim defaults
refused "nosuch.sim: no such scenario script" nosuch.sim defaults quick
refused '"../quick" is not a preset name' short.sim defaults ../quick
refused "nosuch.csv: no such drive file" --drive nosuch.csv defaults quick
refused "there is no preset missing" short.sim defaults missing out-missing
refused '"../banked" is not a track name' --track ../banked defaults quick
refused "there is no track nosuch" --track nosuch defaults quick
refused 'LAPS "0" is not a number of laps' --track banked defaults quick 0
refused "recorded on the track nosuch, which" --drive banked-drive.csv defaults quick out-missing
[[ ! -e out-missing ]] || fail "a refused comparison wrote its folder"
echo "compare_test: ok"
