#!/usr/bin/env bash
# whole_run_test.sh SIM ROOT: --record holds the whole run while the script
# records and stops drives of its own, and neither file can be taken by the
# other recording or replayed while it is written.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
cd "$work"
fail() { echo "whole_run_test: $*" >&2; exit 1; }
rows() { echo $(($(wc -l <"$1") - 1)); } # less the header

cat > run.sim <<'EOF2'
sim_game freeplay
sim_car spawn 0 0 17
sim_input throttle 1
sim_tick 10
sim_record own.csv
sim_tick 25
sim_record stop
sim_tick 5
sim_record second.csv
sim_tick 7
EOF2
"$sim" --headless --root "$work/root" --script run.sim --record whole.csv > out.txt 2>&1 ||
  { cat out.txt; fail "the run failed"; }
[[ $(rows whole.csv) == 47 ]] || fail "--record took $(rows whole.csv) ticks of the run's 47"
[[ $(rows own.csv) == 25 ]] || fail "the script's own recording took $(rows own.csv) ticks, not 25"
[[ $(rows second.csv) == 7 ]] || fail "the script's second recording took $(rows second.csv) ticks, not 7"
# The script's recording is the same drive, from its own start.
[[ $(sed -n 2p own.csv | cut -d, -f2-) == $(sed -n 12p whole.csv | cut -d, -f2-) ]] ||
  fail "the script's first row is not the run's eleventh tick"

# refused MESSAGE SCRIPT_LINE: a script that takes the run's file stops with exit 2.
refused() {
  printf 'sim_game freeplay\nsim_car spawn 0 0 17\nsim_tick 3\n%s\nsim_echo not reached\n' "$2" > bad.sim
  set +e
  "$sim" --headless --root "$work/root" --script bad.sim --record run.csv > bad.txt 2>&1
  local status=$?
  set -e
  [[ $status == 2 ]] || { cat bad.txt; fail "'$2' ended with $status, not 2"; }
  grep -q -- "$1" bad.txt || { cat bad.txt; fail "'$2' did not say: $1"; }
  ! grep -q "not reached" bad.txt || fail "'$2' did not stop the script"
  [[ $(rows run.csv) == 3 ]] || fail "after '$2' the run's recording holds $(rows run.csv) ticks, not 3"
}
refused "is recorded for the whole run (--record)" "sim_record run.csv"
refused "is being recorded for the whole run (--record)" "sim_replay run.csv"

# A file --record cannot write is a script error before the first line.
printf 'sim_echo not reached\n' > quiet.sim
set +e
"$sim" --headless --root "$work/root" --script quiet.sim --record no/such/folder.csv > unwritable.txt 2>&1
status=$?
set -e
[[ $status == 2 ]] && grep -q "command line: --record: cannot write" unwritable.txt && ! grep -q "not reached" unwritable.txt ||
  { cat unwritable.txt; fail "an unwritable --record file was not refused before the script (exit $status)"; }
echo "whole_run_test: ok"
