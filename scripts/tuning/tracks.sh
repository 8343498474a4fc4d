#!/usr/bin/env bash
# tracks.sh [OUT_DIR]: the tuning runs on the tracks we ship, measured from
# their telemetry and printed as tables:
#   - the climb (hill.sim): the top speed on each slope, up and down, under
#     gravity 650 and 1500;
#   - the wall ride (wallride.sim): how high up the wall the car holds, with
#     torque addition 0 and 1000;
#   - the jump (ramp.sim): the flight off the kicker under gravity 650,
#     dynamic gravity, and the flyer preset;
#   - a lap of the circuit (circuit.sim) under defaults, street, top_speed
#     and flyer.
# brantel-sim is build/release/bin/brantel-sim unless BRANTEL_SIM names
# another; each run starts from every setting at its default (--fresh). A
# run that does not finish is a row of its table that says so and where the
# car stopped; the other rows are measured all the same.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
sim=${BRANTEL_SIM:-$here/build/release/bin/brantel-sim}
[[ -x $sim ]] || { echo "tracks.sh: $sim: no brantel-sim there (build it first)" >&2; exit 2; }
out=${1:-out/tuning/tracks}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# run NAME SCRIPT CONSOLE_LINE...: one run, its telemetry NAME.csv and output NAME.log.
run() {
  local name=$1 script=$2
  shift 2
  local console=(--console "brantel_plugin_enabled 1")
  for line in "$@"; do console+=(--console "$line"); done
  # A run that does not finish (the autopilot left the line, a lap never
  # came) is a result: its rows in the tables say so and where it stopped.
  rm -f "$out/$name.unfinished"
  if ! "$sim" --headless --fresh --script "$here/scripts/tuning/$script" "${console[@]}" \
      --record "$out/$name.csv" > "$out/$name.log" 2>&1; then
    touch "$out/$name.unfinished"
  fi
}

run hill-650 hill.sim "brantel_gravity 650"
run hill-1500 hill.sim "brantel_gravity 1500"
run wallride-0 wallride.sim "brantel_torque_addition 0"
run wallride-1000 wallride.sim "brantel_torque_addition 1000"
run ramp-650 ramp.sim "brantel_gravity 650"
run ramp-dynamic ramp.sim "brantel_gravity_dynamic_enabled 1"
run ramp-flyer ramp.sim "preset_load flyer"
for preset in defaults street top_speed flyer; do
  run "circuit-$preset" circuit.sim "preset_load $preset"
done

python3 - "$out" <<'PY'
import csv
import math
import os
import re
import sys

out = sys.argv[1]


def rows(name):
    with open(os.path.join(out, name + ".csv"), newline="") as f:
        return [r for r in csv.DictReader(f) if r["x"] != ""]


def f(r, c):
    return float(r[c])


def told(name):
    """What the run's output says of its laps and the autopilot."""
    with open(os.path.join(out, name + ".log")) as log:
        text = log.read()
    lap = re.search(r"^lap 1: ([0-9.]+) s", text, re.M)
    left = re.search(r"left the line .*?([0-9]+) uu along it", text)
    return (float(lap.group(1)) if lap else None), (int(left.group(1)) if left else None)


def unfinished(name):
    return os.path.exists(os.path.join(out, name + ".unfinished"))


def lap_cell(name):
    """A lap's time, or what became of the run instead."""
    lap, left = told(name)
    if lap is not None:
        return f"{lap:.3f} s"
    if left is not None:
        return f"did not finish: left the line at {left:,} uu"
    return f"did not finish (see {name}.log)" if unfinished(name) else "none"


def rows_or_none(name):
    """The run's rows with a car, or None when it has none to read."""
    try:
        return rows(name)
    except (OSError, KeyError):
        return None


print("The climb (hill): top speed on each slope, uu/s, with the wheels down")
print(f"{'slope':>8}{'gravity 650':>14}{'gravity 1500':>14}")
tops = {}
for g in (650, 1500):
    for r in rows_or_none(f"hill-{g}") or []:
        if r["on_ground"] != "1":
            continue
        level = math.hypot(f(r, "vx"), f(r, "vy"))
        slope = math.degrees(math.atan2(f(r, "vz"), level))
        for s in (-30, -20, -10, 10, 20, 30):
            if abs(slope - s) < 1.0:
                tops[(s, g)] = max(tops.get((s, g), 0.0), f(r, "speed"))
for s in (10, 20, 30, -10, -20, -30):
    cells = "".join((f"{tops[(s, g)]:.0f}" if (s, g) in tops else "-").rjust(14) for g in (650, 1500))
    print(f"{s:>7}°{cells}")
for g in (650, 1500):
    print(f"  a lap under gravity {g}: " + lap_cell(f"hill-{g}"))

print()
print("The wall ride (wallride): how high the car holds on the wall")
print(f"{'torque':>8}{'highest, uu':>14}{'lap':>12}")
for t in (0, 1000):
    data = rows_or_none(f"wallride-{t}") or []
    grounded = [f(r, "z") for r in data if r["on_ground"] == "1"]
    top = f"{max(grounded):.0f}" if grounded else "-"
    print(f"{t:>8}{top:>14}  {lap_cell(f'wallride-{t}'):>10}")

print()
print("The jump (ramp): the first flight off the kicker")
print(f"{'run':>14}{'in the air, s':>16}{'uu along':>10}{'highest, uu':>13}{'gravity at landing':>20}")
for name, label in (("ramp-650", "gravity 650"), ("ramp-dynamic", "dynamic"), ("ramp-flyer", "flyer")):
    data = rows_or_none(name) or []
    start = next((i for i, r in enumerate(data) if r["wheels"] == "0" and f(r, "x") > 3000), None)
    if start is None:
        print(f"{label:>14}  " + (f"did not finish before the kicker (see {name}.log)" if unfinished(name) else "no flight"))
        continue
    end = next((i for i in range(start, len(data)) if data[i]["wheels"] != "0"), len(data) - 1)
    air = f(data[end], "time") - f(data[start], "time")
    along = f(data[end], "x") - f(data[start], "x")
    high = max(f(r, "z") for r in data[start:end + 1])
    print(f"{label:>14}{air:>16.3f}{along:>10.0f}{high:>13.0f}{f(data[end], 'gravity'):>20.0f}")

print()
print("A lap of the circuit by the autopilot")
print(f"{'preset':>12}  lap")
for preset in ("defaults", "street", "top_speed", "flyer"):
    print(f"{preset:>12}  " + lap_cell(f"circuit-{preset}"))
PY
echo "tracks.sh: the runs are in $out"
