#!/usr/bin/env bash
# compare.sh SCENARIO.sim PRESET_A PRESET_B [OUT_DIR]
# compare.sh --drive FILE.csv PRESET_A PRESET_B [OUT_DIR]
# compare.sh --track NAME PRESET_A PRESET_B [LAPS [OUT_DIR]]
#
# Runs a scenario script (or replays a recorded drive) headless, once under
# each preset ("defaults" is every setting at its default), on a fresh copy
# of the root's settings; records both runs, draws them over each other in
# OUT_DIR/compare.png and prints a table of the two. brantel-sim is
# build/release/bin/brantel-sim unless BRANTEL_SIM names another; the plot
# and table tools are the ones beside it. BRANTEL_ROOT names a root folder
# other than the one beside brantel-sim. With --track, the autopilot laps the
# root's track NAME (LAPS laps, 1 unless said) from its spawn under each
# preset: the table holds the lap and sector times side by side (with the
# total and the best lap when there are several; a run that does not finish
# is a row saying where the car left the line), the picture the speed by
# distance along the racing line, the laps marked, and the paths on the track.
set -euo pipefail

usage() {
  echo "usage: scripts/compare.sh SCENARIO.sim PRESET_A PRESET_B [OUT_DIR]" >&2
  echo "       scripts/compare.sh --drive FILE.csv PRESET_A PRESET_B [OUT_DIR]" >&2
  echo "       scripts/compare.sh --track NAME PRESET_A PRESET_B [LAPS [OUT_DIR]]" >&2
  exit 2
}
fail() { echo "compare: $*" >&2; exit 2; }

drive="" track="" laps=1
if [[ ${1:-} == --track ]]; then
  shift
  [[ $# -ge 3 && $# -le 5 ]] || usage
  track=$1
  # A name of the root's tracks/ folder, as sim_arena takes it.
  [[ $track =~ ^[A-Za-z0-9_-]{1,64}$ ]] || fail "\"$track\" is not a track name (1 to 64 letters, digits, '_' or '-')"
  laps=${4:-1}
  [[ $laps =~ ^[1-9][0-9]{0,2}$ ]] || fail "LAPS \"$laps\" is not a number of laps (1 to 999)"
  set -- "$1" "$2" "$3" "${5:-}"
  [[ -n $4 ]] || set -- "$1" "$2" "$3"
elif [[ ${1:-} == --drive ]]; then
  shift
  [[ $# -ge 3 && $# -le 4 ]] || usage
  drive=$1
  [[ -f $drive ]] || fail "$drive: no such drive file"
else
  [[ $# -ge 3 && $# -le 4 ]] || usage
  scenario=$1
  [[ -f $scenario ]] || fail "$scenario: no such scenario script"
fi
input=$1 preset_a=$2 preset_b=$3
here=$(cd "$(dirname "$0")/.." && pwd)
sim=${BRANTEL_SIM:-$here/build/release/bin/brantel-sim}
[[ -x $sim ]] || fail "$sim: no brantel-sim there (build it: cmake --preset release && cmake --build --preset release)"
tools=$(dirname "$sim")
for tool in brantel-plot brantel-summary brantel-laps; do
  [[ -x $tools/$tool ]] || fail "$tools/$tool: missing (it is built beside brantel-sim)"
done
# Preset names become file names here: only what preset_load accepts.
for preset in "$preset_a" "$preset_b"; do
  [[ $preset =~ ^[A-Za-z0-9_-]{1,64}$ ]] || fail "\"$preset\" is not a preset name (1 to 64 letters, digits, '_' or '-')"
done
root_args=()
root=$tools/../root
if [[ -n ${BRANTEL_ROOT:-} ]]; then
  [[ -d $BRANTEL_ROOT ]] || fail "BRANTEL_ROOT: $BRANTEL_ROOT is no folder"
  root_args=(--root "$BRANTEL_ROOT")
  root=$BRANTEL_ROOT
fi
# Checked before anything is written.
[[ -z $track || -f $root/tracks/$track.obj ]] || fail "there is no track $track ($root/tracks/$track.obj)"
for preset in "$preset_a" "$preset_b"; do
  [[ $preset == defaults || -f $root/cfg/presets/$preset.cfg ]] ||
    fail "there is no preset $preset ($root/cfg/presets/$preset.cfg)"
done
# A drive recorded in the window on a track says which beside it
# (drive-X.json): it is replayed there, not on the field. The name goes into
# a path only as sim_arena takes it.
drive_track=""
if [[ -n $drive && -f ${drive%.csv}.json ]]; then
  drive_track=$(python3 - "${drive%.csv}.json" <<'PY'
import json
import sys
try:
    track = json.load(open(sys.argv[1])).get("track")
except (OSError, ValueError, AttributeError):
    track = None
print(track if isinstance(track, str) else "")
PY
)
  [[ $drive_track =~ ^[A-Za-z0-9_-]{1,64}$ ]] || drive_track=""
  [[ -z $drive_track || -f $root/tracks/$drive_track.obj ]] ||
    fail "$drive was recorded on the track $drive_track, which $root/tracks/ does not have"
fi
stem=$(basename "$input")
stem=${stem%.*}
out=${4:-out/compare/$stem}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [[ -n $track ]]; then
  script=$out/laps.sim
  {
    echo "# Written by compare.sh: $laps lap(s) of $track by the autopilot"
    echo "sim_game freeplay"
    echo "sim_car spawn"
    echo "sim_arena $track"
    echo "sim_autopilot on"
    # Ten minutes a lap, as sim_tick_until gives one lap by default.
    echo "sim_tick_until lap $laps $((laps * 72000))"
  } > "$script"
elif [[ -n $drive ]]; then
  # The drive starts where its first row left the car; the script only
  # gives it a game, its arena and a car to drive.
  script=$out/replay.sim
  {
    echo "# Written by compare.sh: replays $drive"
    echo "sim_game freeplay"
    echo "sim_car spawn"
    [[ -z $drive_track ]] || echo "sim_arena $drive_track"
    printf 'sim_replay "%s"\n' "$(cd "$(dirname "$drive")" && pwd)/$(basename "$drive" | sed 's/[\\"]/\\&/g')"
  } > "$script"
else
  script=$scenario
fi

# One file per run, named after its preset so the legend reads well.
name_a=$preset_a name_b=$preset_b
if [[ $preset_a == "$preset_b" ]]; then name_a=$preset_a-A name_b=$preset_b-B; fi
runs=() logs=()
for pair in "$preset_a:$name_a" "$preset_b:$name_b"; do
  preset=${pair%%:*} name=${pair#*:}
  echo "compare: $stem under $preset"
  if ! "$sim" --headless --fresh "${root_args[@]}" --script "$script" --console "preset_load $preset" \
      --record "$out/$name.csv" > "$out/$name.log" 2>&1; then
    # On a track a car that does not finish its laps is a result, told in
    # the table where it stopped; the other runs are timed all the same.
    if [[ -n $track && -s $out/$name.csv ]] && grep -q "^$script:[0-9]*: sim_tick_until lap " "$out/$name.log"; then
      echo "compare: under $preset the car did not finish its $laps lap(s)"
    else
      cat "$out/$name.log" >&2
      fail "the run under $preset failed (its output: $out/$name.log)"
    fi
  fi
  runs+=("$out/$name.csv")
  logs+=("$out/$name.log")
done

if [[ -n $track ]]; then
  pairs=()
  for i in "${!runs[@]}"; do pairs+=("${runs[$i]}" "${logs[$i]}"); done
  "$tools/brantel-laps" --track "$root/tracks/$track.obj" --laps "$laps" \
    --title "$track: $preset_a against $preset_b" "$out/compare.png" "${pairs[@]}"
  echo "compare: the runs and the picture are in $out (compare.png)"
  exit 0
fi

plot_args=(--title "$stem: $preset_a against $preset_b")
summary_args=()
if [[ -n $drive ]]; then
  # Each run starts from the drive's first row: counted from there, a run
  # under the drive's own settings reads exactly as the drive does.
  plot_args+=(--paths --replay-of "$drive")
  summary_args+=(--replay-of "$drive")
  [[ -z $drive_track ]] || plot_args+=(--track "$root/tracks/$drive_track.obj")
else
  # A scenario on one of the root's tracks: the paths on it, not on a field
  # the car never drove. The name goes into a path only as sim_arena takes it.
  arena=$(sed -n 's/^[[:space:]]*sim_arena[[:space:]][[:space:]]*\([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$script" | tail -n 1)
  if [[ $arena =~ ^[A-Za-z0-9_-]{1,64}$ && -f $root/tracks/$arena.obj ]]; then
    plot_args+=(--paths --track "$root/tracks/$arena.obj")
  fi
fi
"$tools/brantel-plot" "${plot_args[@]}" "$out/compare.png" "${runs[@]}"
"$tools/brantel-summary" "${summary_args[@]}" "${runs[@]}"
echo "compare: the runs and the picture are in $out (compare.png)"
