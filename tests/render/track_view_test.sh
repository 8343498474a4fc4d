#!/usr/bin/env bash
# track_view_test.sh SIM ROOT PROBE: headless screenshots of the 3-D view on
# a track and on the standard arena. On the track the view draws the track's
# road, not the standard field's grass, and the HUD has the lap line (the lap
# under way, its time, the gate due); on the standard arena there is grass
# and no lap line. sim_view racing_line on shows the racing line, in cyan.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
fail() { echo "track_view_test: $*"; exit 1; }
shot() { # NAME SCRIPT-LINES...
  local name=$1
  shift
  printf '%s\n' "sim_game freeplay" "$@" "sim_frame 3" "sim_screenshot $work/$name.png" > "$work/$name.sim"
  "$sim" --headless --fresh --root "$work/root" --script "$work/$name.sim" > "$work/$name.txt" 2>&1 ||
    { cat "$work/$name.txt"; fail "the $name run failed"; }
}
shot track "sim_arena circuit" "sim_car spawn" "sim_autopilot on 1200" "sim_tick 1500"
grep -q '^lap 1 starts at gate_0' "$work/track.txt" || { cat "$work/track.txt"; fail "the lap did not start"; }
shot field "sim_car spawn" "sim_tick 120"
shot lined "sim_arena circuit" "sim_car spawn" "sim_view racing_line on" "sim_tick 120"
grass() { "$probe" "$1" 67 110 48 25 | awk '{print $1}'; }
# The lap line is drawn in yellow, right, above the boost.
lapLine() { "$probe" "$1" 255 235 120 40 990 560 1270 660 | awk '{print $1}'; }
(( $(grass "$work/field.png") > 50000 )) || fail "the standard field shows no grass"
(( $(grass "$work/track.png") < 1000 )) || fail "the track is drawn with the standard field's grass"
(( $(lapLine "$work/track.png") > 100 )) || fail "no lap line in the HUD on the track"
(( $(lapLine "$work/field.png") == 0 )) || fail "a lap line on the standard arena"
# In the 3-D view, right of the minimap (whose trail is nearly as blue).
cyan() { "$probe" "$1" 77 242 255 50 340 0 1280 720 | awk '{print $1}'; }
(( $(cyan "$work/lined.png") > 2000 )) || fail "sim_view racing_line on shows no racing line"
(( $(cyan "$work/track.png") < 100 )) || fail "the racing line shows before sim_view racing_line on"
echo "track_view_test: ok"
