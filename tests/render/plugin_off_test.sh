#!/usr/bin/env bash
# plugin_off_test.sh SIM ROOT PROBE: while brantel_plugin_enabled is 0 the
# plug-in says so. The HUD shows its line under the clock (its box's colour
# is found there in a headless frame, and is gone once the plug-in is on),
# and a line that sets one of its settings says that it takes effect once
# the plug-in is on; once on, or from a file of lines (exec, a preset), it
# says nothing more.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cd "$work"
fail() { echo "plugin_off_test: $*"; cat out.txt; exit 1; }

printf 'brantel_gravity 900\n' > root/cfg/some.cfg
cat > off.sim <<'SIM'
sim_game freeplay
sim_car spawn
sim_frame 2
sim_screenshot off.png
brantel_max_speed 3000
exec some.cfg
brantel_plugin_enabled 1
brantel_max_speed 2500
sim_frame 2
sim_screenshot on.png
SIM
"$sim" --headless --root root --script off.sim > out.txt 2>&1 || fail "the script failed"

said='takes effect once the plug-in is on: F3 in the window, or brantel_plugin_enabled 1'
grep -qx "brantel_max_speed 3000 $said" out.txt || fail "setting brantel_max_speed while off said nothing"
(( $(grep -c "$said" out.txt) == 1 )) || fail "a line from a file, or one set while on, said it too"

# The box behind the line: (90, 20, 20), right of the view under the clock.
box() { "$probe" "$1" 90 20 20 3 640 100 1280 180 | awk '{print $1}'; }
(( $(box out/off.png) > 2000 )) || fail "no plug-in-off line on the HUD while off ($(box out/off.png) pixels)"
(( $(box out/on.png) < 50 )) || fail "the plug-in-off line stays once the plug-in is on ($(box out/on.png) pixels)"
echo "plugin_off_test: ok"
