#!/usr/bin/env bash
# window_pictures.sh [PRESET]: the manual's pictures of the 3-D view, from
# headless screenshots, written into docs/pictures/ (naming each file):
#   view-kickoff.png   the car camera at kickoff
#   view-ball-air.png  the ball camera, the car in the air after a jump
#   view-wall.png      the car camera, the car driving along a side wall
#   view-ghost.png     the ghost of a recorded drive beside the car
#   view-settings.png  the settings UI over the game
# Needs a build of PRESET (default release).
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
build=$here/build/${1:-release}
sim=$build/bin/brantel-sim
[[ -x $sim ]] || { echo "window_pictures: no $sim (cmake --preset ${1:-release} && cmake --build --preset ${1:-release})" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > record.sim <<'SIM'
sim_game freeplay
sim_car spawn -130 -3000 17 0 16384 0
sim_record drive.csv
sim_input throttle 1
sim_tick 150
sim_record stop
SIM
"$sim" --headless --fresh --root "$build/root" --script record.sim > record.log ||
  { cat record.log >&2; echo "window_pictures: recording the drive failed" >&2; exit 1; }

cat > pictures.sim <<'SIM'
sim_game freeplay
brantel_plugin_enabled 1
brantel_speedgui_enable 1
brantel_speedgui_horizontal 20
brantel_speedgui_vertical 90
sim_car spawn 0 -4608 17 0 16384 0
sim_car add 0 4608 17 0 -16384 0
# Past the notices of the lines above.
sim_frame 150
sim_screenshot view-kickoff.png

sim_camera ball
sim_car_set location -1000 -2000 17
sim_ball_set location 600 -200 700
sim_input jump 1
sim_tick 24
sim_input jump 0
sim_tick 30
sim_frame 30
sim_screenshot view-ball-air.png

sim_camera car
sim_car_set location 4079 -1500 500
sim_car_set rotation 0 16384 -16384
sim_car_set velocity 0 1200 0
sim_input throttle 1
sim_tick 20
sim_frame 30
sim_screenshot view-wall.png

sim_input throttle 0
sim_car_set location 130 -3000 17
sim_car_set rotation 0 16384 0
sim_car_set velocity 0 0 0
sim_car_set angular_velocity 0 0 0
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
"$sim" --headless --fresh --root "$build/root" --script pictures.sim > pictures.log ||
  { cat pictures.log >&2; echo "window_pictures: the pictures script failed" >&2; exit 1; }
for name in view-kickoff view-ball-air view-wall view-ghost view-settings; do
  cp "out/$name.png" "$here/docs/pictures/$name.png"
  echo "window_pictures: wrote docs/pictures/$name.png"
done
