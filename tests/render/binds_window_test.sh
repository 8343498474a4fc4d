#!/usr/bin/env bash
# binds_window_test.sh SIM ROOT BINDS: in the window on a virtual display,
# with the binds file BINDS (ours binds F3 to switch the plug-in on and off),
# F3 works while driving, is ignored while the console's input line has the
# keyboard, and works again once the console is closed.
set -euo pipefail
sim=$1 root=$2 binds=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cp "$binds" "$work/root/cfg/binds.cfg"
cat > "$work/window.txt" <<STEPS
wait 5
key F3 down
key F3 up
wait 5
console preset_save first_press
key F6 down
key F6 up
frames 4
key F3 down
key F3 up
wait 5
frames 2
console preset_save while_typing
key F6 down
key F6 up
frames 4
key F3 down
key F3 up
wait 5
console preset_save console_closed
wait 5
quit
STEPS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT="$work/window.txt" timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root"
enabled() {
  local file="$work/root/cfg/presets/$1.cfg"
  [[ -f $file ]] || { echo "binds_window_test: $file was not written" >&2; exit 1; }
  sed -n 's/^brantel_plugin_enabled "\(.*\)"$/\1/p' "$file"
}
fail=0
[[ $(enabled first_press) == 1 ]] || { echo "binds_window_test: F3 did not switch the plug-in on"; fail=1; }
[[ $(enabled while_typing) == 1 ]] || { echo "binds_window_test: F3 ran its bind while the console had the keyboard"; fail=1; }
[[ $(enabled console_closed) == 0 ]] || { echo "binds_window_test: F3 did nothing once the console was closed"; fail=1; }
[[ $fail == 0 ]] && echo "binds_window_test: ok"
exit $fail
