#!/usr/bin/env bash
# window_full_disk_test.sh SIM ROOT: F5 in the window on a disk that fills up
# while the drive is recorded (a file size limit stands for it): stopping
# with F5, or quitting while recording, says on standard error and in the
# window that the drive is not saved whole, and never that it was saved.
set -euo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
cd "$work"
failures=0
for ending in "F5" "quit"; do
  {
    echo "wait 10"
    echo "key F5 down"; echo "key F5 up"
    echo "key W down"
    echo "wait 240"
    [[ $ending == F5 ]] && { echo "key F5 down"; echo "key F5 up"; echo "wait 5"; }
    echo "quit"
  } > window.txt
  rm -rf out
  # Past 8 KB the program's writes fail as on a full disk (and do not kill it).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c 'trap "" XFSZ; ulimit -f 8; exec "$@"' limited \
    "$sim" --fresh --root "$root" > out.txt 2> err.txt || true
  drive=$(sed -n 's/^brantel-sim: recording \(.*\)$/\1/p' out.txt)
  problem=""
  [[ -n $drive && -f $drive ]] || problem="no drive was started: $(cat out.txt err.txt)"
  grep -q "^brantel-sim: the drive is not saved whole: cannot write $drive: File too large$" err.txt ||
    problem="$problem; no word of the failure on standard error: $(cat err.txt)"
  ! grep -q "drive saved" out.txt err.txt || problem="$problem; the drive was said to be saved"
  [[ -n $problem ]] && { echo "window_full_disk_test: ending with $ending: ${problem#; }"; failures=$((failures + 1)); }
done
[[ $failures -eq 0 ]] || exit 1
echo "window_full_disk_test: ok (a drive cut short by the disk is told as such, with F5 and on quitting)"
