#!/usr/bin/env bash
# run_bad_input.sh SIM ROOT: bad input handed to brantel-sim, one row each:
# the exit code it must end with and what its standard error must hold. No
# row may crash the program or claim success for what failed.
set -uo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../../scripts/copy_root.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# row NAME EXIT STDERR-HOLDS SCRIPT-LINES [CONFIG] [TRACE-FILE]
# SCRIPT-LINES and CONFIG take \n between lines.
row() {
  local name=$1 expected=$2 holds=$3 lines=$4 config=${5:-} trace=${6:-$work/trace.jsonl}
  copy_root "$root" "$work/root"
  [[ -n $config ]] && printf '%b' "$config" > "$work/root/cfg/config.cfg"
  printf '%b\n' "$lines" > "$work/bad.sim"
  (cd "$work" && timeout 120 "$sim" --headless --script "$work/bad.sim" --root "$work/root" --trace "$trace" \
    > "$work/out.txt" 2> "$work/err.txt")
  local status=$?
  if [[ $status -ne $expected ]] || ! grep -qF -- "$holds" "$work/err.txt"; then
    echo "FAILED: $name: exit $status (expected $expected), standard error:"
    sed 's/^/    /' "$work/err.txt" | head -20
    echo "    (expected it to hold: $holds)"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

car='sim_game freeplay\nsim_car spawn'
row 'empty screenshot name' 2 'bad.sim:2: ' 'sim_frame\nsim_screenshot ""'
row 'empty recording name' 2 'bad.sim:3: no file name given' "$car"'\nsim_record ""'
row 'empty page text name' 2 'bad.sim:2: ' 'sim_frame\nsim_ui text ""'
row 'recording onto a full device' 2 'bad.sim:3: sim_record: cannot write /dev/full: No space left on device' "$car"'\nsim_record /dev/full\nsim_tick 10'
row 'page text onto a full device' 2 'bad.sim:3: sim_ui text: cannot write /dev/full: No space left on device' 'sim_settings show\nsim_frame\nsim_ui text /dev/full'
row 'screenshot onto a full device' 2 'bad.sim:2: sim_screenshot: cannot write /dev/full: No space left on device' 'sim_frame\nsim_screenshot /dev/full'
row 'trace onto a full device' 2 'cannot write /dev/full: No space left on device' "$car"'\nsim_tick 200' '' /dev/full
row 'expectation on a car that is not there' 2 'bad.sim:1: sim_expect speed: there is no local car' 'sim_expect speed 0'
row 'writeconfig with arguments' 2 'bad.sim:1: writeconfig takes no arguments' 'writeconfig now please'
row 'exec of a device' 2 'bad.sim:1: exec: /dev/zero is not a regular file' 'exec /dev/zero'
row 'exec of no name' 2 'bad.sim:1: exec: no file name given' 'exec ""'
row 'exec of a folder' 2 'bad.sim:1: exec: ' 'exec /tmp'
row 'config.cfg that runs itself' 0 'config.cfg:2: exec: config.cfg is already being run' \
  'sim_expect gravity -700\nsim_expect boostmodifier 2' 'sv_soccar_gravity -700\nexec config.cfg\nsv_soccar_boostmodifier 2\n'
row 'replaying the drive being recorded' 2 'bad.sim:5: sim_replay: d.csv is being recorded' "$car"'\nsim_record d.csv\nsim_tick 3\nsim_replay d.csv'
row 'replaying the trace' 2 'bad.sim:3: sim_replay: ./trace.jsonl is the trace of this run' "$car"'\nsim_replay ./trace.jsonl'
row 'recording into the trace' 2 'bad.sim:3: sim_record: trace.jsonl is the trace of this run' "$car"'\nsim_record trace.jsonl'

# Options naming no file, or one file twice, are usage errors.
option_row() { # NAME STDERR-HOLDS OPTION...
  local name=$1 holds=$2
  shift 2
  copy_root "$root" "$work/root"
  printf 'sim_echo ran\n' > "$work/ok.sim"
  (cd "$work" && timeout 60 "$sim" --headless --script "$work/ok.sim" --root "$work/root" "$@" > "$work/out.txt" 2> "$work/err.txt")
  local status=$?
  if [[ $status -ne 2 ]] || ! grep -qF -- "$holds" "$work/err.txt" || grep -q ran "$work/out.txt"; then
    echo "FAILED: $name: exit $status (expected 2), standard error: $(cat "$work/err.txt")"; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
option_row 'empty trace name' '--trace: no file name given ("")' --trace ""
option_row 'empty recording name' '--record: no file name given ("")' --record ""
option_row 'trace and recording in one file' '--trace and --record name one file' --trace same.csv --record ./same.csv
: > "$work/there.csv" && ln -sf there.csv "$work/link.csv"
option_row 'trace and recording in one file by a link' '--trace and --record name one file' --trace there.csv --record link.csv

# The script itself may be no file at all.
copy_root "$root" "$work/root"
if timeout 60 "$sim" --headless --script /dev/null --root "$work/root" > /dev/null 2> "$work/err.txt"; then
  echo "FAILED: a device as the script ran"; failures=$((failures + 1))
elif ! grep -qF 'not a script file' "$work/err.txt"; then
  echo "FAILED: a device as the script: $(cat "$work/err.txt")"; failures=$((failures + 1))
else
  echo "ok: a device as the script"
fi
# Nor a pipe that nobody writes to: refused at once, not waited on.
mkfifo "$work/pipe.sim"
timeout 60 "$sim" --headless --script "$work/pipe.sim" --root "$work/root" > /dev/null 2> "$work/err.txt"
status=$?
if [[ $status -ne 2 ]] || ! grep -qF 'pipe.sim is not a regular file' "$work/err.txt"; then
  echo "FAILED: a pipe as the script: exit $status, $(cat "$work/err.txt")"; failures=$((failures + 1))
else
  echo "ok: a pipe as the script"
fi

# A long run shows its progress when standard error is a terminal, and
# only then.
printf 'sim_tick 100000\n' > "$work/long.sim"
copy_root "$root" "$work/root"
cmd="$sim --headless --script $work/long.sim --root $work/root"
timeout 300 script -qec "$cmd" /dev/null > "$work/tty.txt" 2>&1
if ! grep -qF 'sim_tick: 100000 of 100000 ticks (100%)' "$work/tty.txt"; then
  echo "FAILED: no progress on a terminal:"; head -c 400 "$work/tty.txt"; failures=$((failures + 1))
else
  echo "ok: progress on a terminal"
fi
timeout 300 $cmd > "$work/plain.txt" 2>&1
if grep -qF 'sim_tick:' "$work/plain.txt"; then
  echo "FAILED: progress written where nobody watches"; failures=$((failures + 1))
else
  echo "ok: no progress into a file"
fi

# A screenshot on a disk that fills up while it is written (a file size limit
# stands for it): told of, and the picture that was there is kept whole, with
# nothing beside it.
copy_root "$root" "$work/root"
mkdir -p "$work/shots" && printf 'the picture before' > "$work/shots/shot.png"
printf 'sim_frame\nsim_screenshot %s\n' "$work/shots/shot.png" > "$work/shot.sim"
(cd "$work" && timeout 120 bash -c 'trap "" XFSZ; ulimit -f 4; exec "$@"' limited \
  "$sim" --headless --script "$work/shot.sim" --root "$work/root" > "$work/out.txt" 2> "$work/err.txt")
status=$?
if [[ $status -ne 2 ]] || ! grep -qF "sim_screenshot: cannot write $work/shots/shot.png: File too large" "$work/err.txt" ||
  [[ $(cat "$work/shots/shot.png") != "the picture before" ]] || [[ $(ls -A "$work/shots") != shot.png ]]; then
  echo "FAILED: a screenshot cut short by the disk: exit $status, $(ls -A "$work/shots"), $(head -c 300 "$work/err.txt")"
  failures=$((failures + 1))
else
  echo "ok: a screenshot cut short by the disk leaves the picture before"
fi

[[ $failures -eq 0 ]]
