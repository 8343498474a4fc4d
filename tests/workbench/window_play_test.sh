#!/usr/bin/env bash
# window_play_test.sh SIM ROOT PROBE: the keys a player uses, in the window on
# a virtual display:
#  - X is the handbrake: recorded with F5, the car held on it slides sideways
#    far more than the same drive replayed headless without it; in the air it
#    turns steering into roll;
#  - Escape pauses: the car stands still over many frames, the menu drawn in
#    the middle, and goes on after Escape again;
#  - F1 shows the keys over the left of the view;
#  - R puts the car on its team's first kickoff spot, at rest, with 33 boost.
set -euo pipefail
sim=$1 root=$2 probe=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
cat > window.txt <<'EOF2'
wait 10
key F5 down
key F5 up
key W down
wait 100
key D down
key X down
wait 60
key X up
key D up
wait 30
key Space down
wait 6
key Space up
key X down
key D down
wait 20
key D up
key X up
key W up
key F5 down
key F5 up
wait 5
key W down
wait 20
key Escape down
key Escape up
frames 5
print
frames 40
print
screenshot paused.png
key Escape down
key Escape up
wait 30
print
key W up
frames 3
screenshot nohelp.png
key F1 down
key F1 up
frames 3
screenshot help.png
key F1 down
key F1 up
key Left Shift down
wait 40
key Left Shift up
key R down
key R up
wait 3
print
quit
EOF2
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" > out.txt 2>&1 ||
  { cat out.txt; echo "window_play_test: the window run failed"; exit 1; }
drive=$(sed -n 's/^brantel-sim: recording \(.*\)$/\1/p' out.txt)
[[ -f $drive ]] || { cat out.txt; echo "window_play_test: no drive recorded"; exit 1; }
mapfile -t cars < <(grep '^car ' out.txt)
[[ ${#cars[@]} -eq 4 ]] || { cat out.txt; echo "window_play_test: ${#cars[@]} car lines, not 4"; exit 1; }

# The handbrake and the air roll reached the car as the tick saw them.
col() { head -n1 "$drive" | tr ',' '\n' | grep -nx "$1" | cut -d: -f1; }
hb=$(col handbrake) ground=$(col on_ground) roll=$(col roll) yaw=$(col yaw) steer=$(col steer)
slid=$(awk -F, -v hb="$hb" -v g="$ground" 'NR > 1 && $hb == 1 && $g == 1 { n++ } END { print n + 0 }' "$drive")
[[ $slid -gt 40 ]] || { echo "window_play_test: only $slid ticks on the handbrake on the ground"; exit 1; }
# Off the ground the steering is the roll, and the yaw rests.
rolled=$(awk -F, -v hb="$hb" -v g="$ground" -v r="$roll" -v y="$yaw" -v s="$steer" \
  'NR > 1 && $hb == 1 && $g == 0 && $s == 1 { n++ } NR > 1 && $hb == 1 && $g == 0 && ($r != $s || $y != 0) { bad++ }
   END { print n + 0, bad + 0 }' "$drive")
[[ ${rolled%% *} -gt 5 && ${rolled##* } -eq 0 ]] ||
  { echo "window_play_test: in the air on the handbrake (ticks, not rolling): $rolled"; exit 1; }

# The same drive without the handbrake, replayed headless: the most sideways
# speed while steering on the ground is far less.
awk -F, -v OFS=, -v hb="$hb" 'NR > 1 { $hb = 0 } { print }' "$drive" > nohandbrake.csv
for run in drive nohandbrake; do
  file=$drive; [[ $run == drive ]] || file=nohandbrake.csv
  printf 'sim_game freeplay\nsim_car spawn\nsim_record %s-replayed.csv\nsim_replay %s\nsim_record stop\n' "$run" "$file" > replay.sim
  "$sim" --headless --fresh --root "$root" --script replay.sim > /dev/null
done
sideways() { # the most sideways speed on the ground in the rows the drive held the handbrake
  awk -F, -v hb="$hb" -v g="$ground" 'NR == FNR { if (FNR > 1) held[FNR] = ($hb == 1); next }
    FNR > 1 && held[FNR + 1] && $g == 1 { s = sqrt(($5)^2 + ($6)^2 - ($9)^2); if (s > m) m = s } END { printf "%.0f", m }' \
    "$drive" "$1"
}
with=$(sideways drive-replayed.csv) without=$(sideways nohandbrake-replayed.csv)
awk -v a="$with" -v b="$without" 'BEGIN { exit !(a > 2 * b && a - b > 150) }' ||
  { echo "window_play_test: sideways speed with the handbrake $with uu/s, without $without uu/s"; exit 1; }

# Paused, the car stands still frame after frame; resumed, it drives on.
[[ ${cars[0]} == "${cars[1]}" ]] || { echo "window_play_test: the car moved while paused: ${cars[0]} / ${cars[1]}"; exit 1; }
[[ ${cars[1]} != "${cars[2]}" ]] || { echo "window_play_test: the car stood still after resuming"; exit 1; }
# The pause menu: Dear ImGui's opaque window colour in the middle of the view.
menu=$("$probe" paused.png 15 15 15 3 500 250 780 470 | cut -d' ' -f1)
[[ $menu -gt 5000 ]] || { echo "window_play_test: no pause menu in the middle ($menu pixels)"; exit 1; }
# F1's list of keys over the left of the view, and not there before.
before=$("$probe" nohelp.png 15 15 15 3 16 48 400 500 | cut -d' ' -f1)
after=$("$probe" help.png 15 15 15 3 16 48 400 500 | cut -d' ' -f1)
[[ $before -lt 100 && $after -gt 20000 ]] || { echo "window_play_test: help pixels before F1 $before, after $after"; exit 1; }

# R: the blue team's first kickoff spot, at rest but for the springs
# settling, with a kickoff's boost after some of the tank was burnt.
read -r _ x y _ speed _ _ _ boost <<< "${cars[3]}"
awk -v x="$x" -v y="$y" -v s="$speed" -v b="$boost" \
  'BEGIN { exit !((x + 2048) ^ 2 + (y + 2560) ^ 2 < 4 && s * s < 9 && b == 33.3) }' ||
  { echo "window_play_test: after R the car is at ${cars[3]}"; exit 1; }
echo "window_play_test: keys ok ($slid ticks on the handbrake, sideways $with uu/s against $without without)"

# The pause menu's Quit closes the window: nothing after it runs.
cat > quit.txt <<'EOF2'
wait 10
key Escape down
key Escape up
frames 5
click 640 393
frames 30
print
quit
EOF2
BRANTEL_WINDOW_SCRIPT=quit.txt timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --fresh --root "$root" > out.txt 2>&1 ||
  { cat out.txt; echo "window_play_test: the window run with Quit failed"; exit 1; }
! grep -q '^car ' out.txt || { cat out.txt; echo "window_play_test: the window ran on after Quit"; exit 1; }
echo "window_play_test: Quit ok"
