#!/usr/bin/env bash
# console_text_test.sh SIM ROOT: on a virtual display, text typed into the
# window's console reaches the line as typed: characters beyond 16 bits (an
# emoji, a musical sign) as themselves, not as replacement marks, in their
# place among the others, whether they come alone or in one piece of text
# with the rest.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cat > "$work/window.txt" <<'STEPS'
wait 5
key F6 down
key F6 up
frames 3
type sim_echo a
type 😀
type bé𝄞c
key Return down
key Return up
wait 10
type sim_echo 🙂 then 16-bit é
key Return down
key Return up
wait 10
quit
STEPS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT="$work/window.txt" timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$work/root" > "$work/out.txt" 2>&1 ||
  { cat "$work/out.txt"; echo "console_text_test: brantel-sim failed"; exit 1; }
fail() { cat "$work/out.txt"; echo "console_text_test: $*"; exit 1; }
grep -qx 'a😀bé𝄞c' "$work/out.txt" || fail "the typed line with characters beyond 16 bits did not come through as typed"
grep -qx '🙂 then 16-bit é' "$work/out.txt" || fail "a line starting with an emoji did not come through as typed"
! grep -q $'\xef\xbf\xbd' "$work/out.txt" || fail "a replacement mark reached the console"
echo "console_text_test: ok"
