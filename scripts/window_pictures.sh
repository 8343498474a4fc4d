#!/usr/bin/env bash
# window_pictures.sh [PRESET]: the manual's pictures of the 3-D view, from
# runs a player would make, written into docs/pictures/ (naming each file):
#   view-kickoff.png   the window's first screen, as it opens (a virtual display)
#   view-ball-air.png  the ball camera, the car in the air after a jump
#   view-wall.png      the car camera, the car driven from the floor up a side wall
#   view-ghost.png     the ghost of a recorded drive beside the car
#   view-settings.png  the settings UI over the game
#   view-arena.png     the arena camera after a drive over pads: those taken dark
#   view-goal.png      the ball driven into the orange goal: GOAL!
#   view-demolition.png  a car boosted into another: the burst and its notice
#   view-track.png     the circuit on autopilot: its edges, a gate, the racing line on
# Needs a build of PRESET (default release) and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
build=$here/build/${1:-release}
sim=$build/bin/brantel-sim
[[ -x $sim ]] || { echo "window_pictures: no $sim (cmake --preset ${1:-release} && cmake --build --preset ${1:-release})" >&2; exit 2; }
. scripts/copy_root.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
run() { # NAME: runs NAME.sim headless
  "$sim" --headless --fresh --root "$build/root" --script "$1.sim" > "$1.log" ||
    { cat "$1.log" >&2; echo "window_pictures: $1.sim failed" >&2; exit 1; }
}

# The window as it opens on a fresh root.
copy_root "$build/root" "$work/root"
# The headless runs below write their pictures into out/, as sim_screenshot
# does with a bare name; the window's goes there too.
mkdir -p out
printf '%s\n' "frames 90" "screenshot $work/out/view-kickoff.png" "quit" > first.txt
BRANTEL_WINDOW_SCRIPT="$work/first.txt" timeout 150 \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > first.log 2>&1 ||
  { cat first.log >&2; echo "window_pictures: the window's first screen failed" >&2; exit 1; }

cat > record.sim <<'SIM'
sim_game freeplay
sim_car spawn -130 -3000 17 0 16384 0
sim_record drive.csv
sim_input throttle 1
sim_tick 150
sim_record stop
SIM
run record

cat > pictures.sim <<'SIM'
sim_game freeplay
brantel_plugin_enabled 1
brantel_speedgui_enable 1
brantel_speedgui_horizontal 20
brantel_speedgui_vertical 90
sim_car spawn 0 -4608 17 0 16384 0
sim_car add 0 4608 17 0 -16384 0
sim_frame 150

sim_camera ball
sim_car_set location -1000 -2000 17
sim_ball_set location 600 -200 700
sim_input jump 1
sim_tick 24
sim_input jump 0
sim_tick 30
sim_frame 30
sim_screenshot view-ball-air.png

# From the floor, at a slant towards the side wall, throttle and boost held:
# the car climbs the wall's foot and drives on up it.
sim_camera car
sim_tick_until ground
sim_car spawn 2200 -2600 17 0 3000 0
sim_car_set boost 100
sim_input throttle 1 boost 1
sim_tick 200
sim_frame 30
sim_screenshot view-wall.png

sim_input throttle 0 boost 0
sim_car spawn 130 -3000 17 0 16384 0
sim_tick 30
sim_ghost drive.csv
sim_tick 24
sim_input throttle 1
sim_tick 50
sim_frame 30
sim_screenshot view-ghost.png
sim_ghost off

sim_input throttle 0
sim_settings show
sim_frame 10
sim_screenshot view-settings.png
SIM
run pictures

cat > arena.sim <<'SIM'
sim_game freeplay
sim_car spawn 0 -4700 17 0 16384 0
sim_input throttle 1
sim_tick 400
sim_input throttle 0
sim_camera arena
sim_frame 3
sim_screenshot view-arena.png
SIM
run arena

cat > goal.sim <<'SIM'
sim_game freeplay
sim_car spawn 0 2300 17 0 16384 0
sim_ball_set location 0 3000 93
# The view sees the goal as the window would, a frame at a time.
sim_frame
sim_input throttle 1 boost 1
sim_tick 180
sim_input throttle -1 boost 0
sim_tick 60
sim_frame
sim_input throttle 0
sim_tick 40
sim_expect score.0 == 1
sim_frame 20
sim_screenshot view-goal.png
SIM
run goal

cat > demolition.sim <<'SIM'
sim_game freeplay
sim_ball clear
sim_car spawn -1000 -4000 17 0 16384 0
sim_car add -1000 1000 17 0 0 0
sim_car_set boost 100
sim_frame
# Supersonic by y = -1000, into the other car 2000 uu on.
sim_input throttle 1 boost 1
sim_tick 340
sim_input throttle 0 boost 0
sim_frame 8
sim_screenshot view-demolition.png
SIM
run demolition

cat > track.sim <<'SIM'
sim_game freeplay
sim_arena circuit
sim_car spawn
sim_autopilot on 1800
sim_tick 1300
sim_view racing_line on
sim_frame 3
sim_screenshot view-track.png
SIM
run track

for name in view-kickoff view-ball-air view-wall view-ghost view-settings view-arena view-goal view-demolition view-track; do
  cp "out/$name.png" "$here/docs/pictures/$name.png"
  echo "window_pictures: wrote docs/pictures/$name.png"
done
