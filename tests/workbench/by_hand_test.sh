#!/usr/bin/env bash
# by_hand_test.sh SIM ROOT SCRIPTS: after a root has been used (the demo
# drive and the window saving their values into it), every scenario script
# run by hand as the manual shows, with --fresh, ends as it does under CTest.
set -euo pipefail
sim=$1 root=$2 scripts=$3
. "$(dirname "$0")/../support/scratch.sh"
. "$(dirname "$0")/../support/expected_exit.sh"
scratch "$root"
cd "$work"
# The demo drive saves its values (infinite speed, gravity 900, car scale
# 1.5, ...) into the root it runs in.
"$sim" --headless --root "$work/root" --script "$scripts/demo.sim" > demo.txt 2>&1 ||
  { cat demo.txt; echo "by_hand_test: the demo failed"; exit 1; }
# So does changing a value in the window.
if command -v xvfb-run > /dev/null; then
  printf 'console brantel_base_speed_multiplier 3\nconsole writeconfig\nwait 3\nquit\n' > window.txt
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" BRANTEL_WINDOW_SCRIPT=window.txt timeout 120 \
    xvfb-run -a -s "-screen 0 1280x720x24" "$sim" --root "$work/root" > window-out.txt 2>&1 ||
    { cat window-out.txt; echo "by_hand_test: the window failed"; exit 1; }
fi
grep -q 'brantel_infinite_speed_enabled "1"' "$work/root/cfg/config.cfg" ||
  { echo "by_hand_test: the demo left no saved values to test against"; exit 1; }

failures=0 count=0
while IFS= read -r -d '' script; do
  expected=$(expected_exit "$script")
  mkdir -p "run$count" && cd "run$count"
  set +e
  "$sim" --headless --fresh --root "$work/root" --script "$script" > out.txt 2>&1
  status=$?
  set -e
  cd "$work"
  if [[ $status -ne $expected ]]; then
    echo "by_hand_test: ${script#"$scripts"/} ended with $status, under CTest $expected:"
    tail -n 5 "run$count/out.txt"
    failures=$((failures + 1))
  fi
  count=$((count + 1))
done < <(find "$scripts" -name '*.sim' -print0 | sort -z)
[[ $failures -eq 0 ]] || exit 1
echo "by_hand_test: ok ($count scripts, each as under CTest)"
