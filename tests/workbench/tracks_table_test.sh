#!/usr/bin/env bash
# tracks_table_test.sh SOURCE: scripts/tuning/tracks.sh with a stand-in for
# brantel-sim whose runs end as a real one's can: laps told, the autopilot
# leaving the line, a run that stops before its telemetry. Every table is
# printed, a run that did not finish is its row saying so and where, the
# others keep their figures, and nothing is told as an error.
set -euo pipefail
source=$1
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
fail() { cat out.txt err.txt; echo "tracks_table_test: $*"; exit 1; }
cat > sim <<'EOF2'
#!/usr/bin/env bash
# Stands in for brantel-sim: which run it is, from its script and console lines.
script="" record="" console=""
while (($#)); do
  case $1 in
    --script) script=$2; shift ;;
    --record) record=$2; shift ;;
    --console) console+="$2;" ;;
  esac
  shift
done
name=$(basename "$script" .sim)
if [[ $name == ramp && $console == *flyer* ]]; then
  echo "stopped before it recorded anything" >&2
  exit 3
fi
{
  echo "time,x,y,z,vx,vy,vz,speed,forward_speed,on_ground,wheels,gravity"
  echo "0.008333,0,0,17,1000,0,0,1000,1000,1,4,-650"
  echo "0.016667,3100,0,400,1000,0,200,1019,1019,0,0,-650"
  echo "1.016667,4100,0,17,1000,0,0,1000,1000,1,4,-650"
} > "$record"
if [[ $name == circuit && $console == *top_speed* ]]; then
  echo "sim_autopilot: the car has left the line (more than 800 uu off it for 2 s, 65948 uu along it): the autopilot stops"
  echo "$script:6: sim_tick_until lap 1: not so after 72000 ticks" >&2
  exit 1
fi
echo "lap 1: 12.345 s (best 12.345 s; sectors 6.000 s, 6.345 s)"
EOF2
chmod +x sim
BRANTEL_SIM=$work/sim "$source/scripts/tuning/tracks.sh" runs > out.txt 2> err.txt || fail "tracks.sh failed"
[[ ! -s err.txt ]] || fail "tracks.sh told something as an error"
grep -q '^ *top_speed  did not finish: left the line at 65,948 uu$' out.txt || fail "no row of the circuit run that left the line"
for preset in defaults street flyer; do
  grep -q "^ *$preset  12.345 s$" out.txt || fail "the $preset lap is not timed"
done
grep -q '^ *flyer  did not finish before the kicker (see ramp-flyer.log)$' out.txt || fail "no row of the jump that stopped"
grep -q '^ *gravity 650 *1.000 *1000 *400 *-650$' out.txt || fail "the other jumps lost their figures"
grep -q '^tracks.sh: the runs are in ' out.txt || fail "tracks.sh stopped before its end"
echo "tracks_table_test: ok"
