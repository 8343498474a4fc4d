#!/usr/bin/env bash
# bench/sweep/sweep_speed.sh [BIN [JOBS]]: how fast brantel-sweep runs trials.
# Times a sweep of 64 circuit laps (the extra torque from 0 to 630, every lap
# finished) on one job and on JOBS (8), and the overhead of a trial that does
# nothing (start, plug-in load, the arena, exit) from 16 of them, each as
# wall time and the CPU time of the sweep with its trials. The machine may be
# shared: the load average before and after each is printed beside it.
# BIN is build/release/bin unless said.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$here/build/release/bin}
jobs=${2:-8}
[[ -x $bin/brantel-sweep ]] || { echo "sweep_speed: $bin/brantel-sweep: missing (build the release preset)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1 /proc/loadavg; }
# Wall and CPU seconds of a command and its children, then the load before
# and after it.
timed() {
  local before after
  before=$(load)
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > "$work/out" 2> "$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  after=$(load)
  read -r wall user sys < "$work/time"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  echo "$wall $cpu $before $after"
}

printf 'sim_game freeplay\nsim_car spawn\nsim_tick 1\n' > "$work/nothing.sim"
read -r wall cpu l0 l1 < <(timed "$bin/brantel-sweep" --script "$work/nothing.sim" \
  --vary brantel_max_speed=2000:2015:16 --jobs 1 --out "$work/nothing")
per=$(awk -F, 'NR > 1 { n++; s += $(NF-2) } END { printf "%.3f", s / n }' "$work/nothing/results.csv")
echo "a trial that does nothing: $per s each (its run, 16 in turn); the sweep of 16: $wall s wall, $cpu s CPU (load $l0 -> $l1)"

laps=(--track circuit --vary brantel_torque_addition=0:630:64)
read -r wall1 cpu1 a0 a1 < <(timed "$bin/brantel-sweep" "${laps[@]}" --jobs 1 --out "$work/one")
echo "64 laps of the circuit on 1 job: $wall1 s wall, $cpu1 s CPU (load $a0 -> $a1)"
read -r walln cpun b0 b1 < <(timed "$bin/brantel-sweep" "${laps[@]}" --jobs "$jobs" --out "$work/many")
echo "64 laps of the circuit on $jobs jobs: $walln s wall, $cpun s CPU (load $b0 -> $b1)"
# The same table either way, but for the time each trial took.
/usr/bin/python3 - "$work/one/results.csv" "$work/many/results.csv" <<'PY' || { echo "sweep_speed: the two tables differ" >&2; exit 1; }
import csv, sys
a, b = ([{k: v for k, v in r.items() if k != "seconds"} for r in csv.DictReader(open(p))] for p in sys.argv[1:])
sys.exit(0 if a == b and all(r["status"] == "ok" for r in a) else 1)
PY
awk -v a="$wall1" -v b="$walln" -v j="$jobs" 'BEGIN { printf "%d jobs took %.2f of the time of one (%.1f times as fast)\n", j, b / a, a / b }'
