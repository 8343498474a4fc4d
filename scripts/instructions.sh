#!/usr/bin/env bash
# Instruction counts under valgrind's callgrind, which do not depend on the
# machine's load: per vehicle-input tick (and per floor of its host calls),
# per settings page pass, per tick of the headless game with every feature,
# per tick of the game benchmarks (one car; two cars a team with the ball;
# both again on the circuit track, and where their tick goes), and per frame
# of the 3-D view.
# instructions.sh [BUILD_DIR] (default build/release, which it expects built).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd) # absolute: the game runs from a scratch folder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() { "$here/callgrind_calls.py" "$@"; }
run() { valgrind --tool=callgrind --compress-strings=no --compress-pos=no --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1; }

echo "== vehicle-input tick, every car feature on, and the floor of the host calls it makes"
for bench in TickOnGround FloorOnGround TickInTheAirWithDynamicGravity FloorInTheAir; do
  run "$build/bench/tick/tick_bench" --benchmark_filter="BM_$bench\$" --benchmark_min_time=0.5
  echo "BM_$bench"
  count "$work/out" Brantel::onSetVehicleInput floorTickOnGround floorTickInTheAir | grep -v "^[^	]*	0 calls"
done

echo "== settings page, every section open"
run "$build/bench/page/bench_page" --benchmark_filter=BM_FrameWithPage --benchmark_min_time=2
count "$work/out" Brantel::RenderSettings

echo "== the game's benchmarks: the host's whole tick with the plug-in and every car feature on"
for bench in OneCar TwoATeamWithBall OneCarOnCircuit TwoATeamOnCircuit; do
  run "$build/bench/game/bench_game" --benchmark_filter="BM_$bench\$" --benchmark_min_time=0.05
  echo "BM_$bench"
  "$here/callgrind_calls.py" "$work/out" "sim::Host::tick(int)" |
    awk -F'\t' '{ split($3, w, " "); printf "%s instructions a tick (the game, the host and the plug-in)\n", w[1] }'
  "$here/callgrind_areas.py" "$work/out"
done

echo "== a frame of the 3-D view at 1280 x 720, two cars and the ball, rasterised on the calling thread"
LP_NUM_THREADS=0 run "$build/bench/render/bench_render" --benchmark_filter=BM_SceneFrame --benchmark_min_time=0.05
count "$work/out" "drawFrame(sim::render::FrameRenderer&)" "sim::render::SceneRenderer::draw(sim::render::GameViewSnapshot const&, sim::render::CameraPose const&, int, int, sim::render::ViewOptions const&)"

echo "== headless game with the plug-in and every car feature, 20,000 ticks"
. "$here/copy_root.sh"
copy_root "$build/root" "$work/root"
sed 's/^sim_tick 1000000/sim_tick 20000/' "$here/../bench/headless/all_features.sim" > "$work/game.sim"
(cd "$work" && run "$build/bin/brantel-sim" --headless --script "$work/game.sim" --root "$work/root")
"$here/callgrind_calls.py" "$work/out" "sim::Host::tick(int)" |
  awk -F'\t' '{ split($3, w, " "); printf "%.0f instructions a tick (the game, the host and the plug-in)\n", w[1] / 20000 }'
