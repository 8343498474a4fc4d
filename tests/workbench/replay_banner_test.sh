#!/usr/bin/env bash
# replay_banner_test.sh SIM ROOT PROBE: in the window on a virtual display, a
# replay under way shows a REPLAY banner at the top with a bar of how far it
# has gone, and the banner goes once the replay ends.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
fail() { cat out.txt; echo "replay_banner_test: $*"; exit 1; }
cat > record.sim <<'EOF2'
sim_game freeplay
sim_car spawn
sim_record drive.csv
sim_input throttle 1
sim_tick 240
sim_record stop
EOF2
"$sim" --headless --fresh --root "$root" --script record.sim > /dev/null
cat > window.txt <<EOF2
wait 5
console sim_replay $work/drive.csv
wait 60
screenshot early.png
wait 120
screenshot late.png
wait 120
screenshot after.png
quit
EOF2
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" > out.txt 2>&1 || fail "the window run failed"
grep -q "sim_replay: .*drive.csv replayed" out.txt || fail "the replay did not run to its end"
# The bar's fill, Dear ImGui's colour for it, in the banner at the top centre.
bar() { "$probe" "$1" 230 179 0 12 340 30 940 130 | cut -d' ' -f1; }
early=$(bar early.png) late=$(bar late.png) after=$(bar after.png)
((early > 100)) || fail "no banner's bar a quarter into the replay ($early pixels)"
((late > early + 100)) || fail "the bar did not grow as the replay went on ($early, then $late pixels)"
((after < 20)) || fail "the banner stayed after the replay ($after pixels)"
echo "replay_banner_test: ok (bar $early, $late, then $after pixels)"
