#!/usr/bin/env bash
# The Windows build, checked from Linux: installs the cross compiler, wine and
# pefile, builds the windows preset (Brantel.dll and brantel-sim.exe), checks
# the DLL's headers (ctest --preset windows), compares the physics engine's
# states with the Linux build's (engine_probe), then runs every scenario script
# that needs no picture with brantel-sim.exe under wine, headless with no
# display, and compares each run with the Linux build's run of the same
# script: same exit code, and the same trace and written files byte for byte
# apart from file paths. The wine runs read their scripts and configuration
# with Windows line ends (CRLF) and name every path with a drive letter and
# backslashes. Scripts that take screenshots must be refused with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/setup.sh g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 python3-pefile xz-utils

echo "== Linux build (the reference)"
cmake --preset debug >/dev/null
cmake --build --preset debug --target brantel-sim engine_probe
echo "== Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows

linux_sim=$repo/build/debug/bin/brantel-sim
linux_root=$repo/build/debug/root
windows_sim=$repo/build/windows/bin/brantel-sim.exe
windows_root=$repo/build/windows/root

# A wine of our own in the build folder, never a display.
export WINEPREFIX=$repo/build/windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "== making the wine prefix"
  wineboot --init >"$repo/build/windows/wineboot.log" 2>&1 || { cat "$repo/build/windows/wineboot.log"; exit 1; }
fi

# One wineserver for the whole run: a wine started while the last one's
# server is shutting down can fail before the program runs (exit 1, nothing
# written), which is wine's race, not the program's. The server that made
# the prefix is waited out first: a second one would refuse to start.
wineserver -w
wineserver -p
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT

# The Windows name of a Linux path, as wine maps the file system (drive Z:).
winpath() { printf 'Z:%s' "${1//\//\\}"; }
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
. "$repo/tests/support/expected_exit.sh"
. "$repo/scripts/copy_root.sh"

# fresh_root KIND DIR: a copy of that build's root with no saved values; the
# Windows one with its plugins.cfg in CRLF.
fresh_root() {
  local from=$linux_root
  [[ $1 == windows ]] && from=$windows_root
  copy_root "$from" "$2"
  if [[ $1 == windows ]]; then crlf "$2/cfg/plugins.cfg" "$2/cfg/plugins.cfg.crlf" && mv "$2/cfg/plugins.cfg.crlf" "$2/cfg/plugins.cfg"; fi
}

# run_linux DIR SCRIPT NAME / run_windows DIR SCRIPT NAME: one run in DIR (its
# current folder), on DIR/root, trace in DIR/NAME.jsonl, exit code in DIR/NAME.exit.
run_linux() {
  local status=0
  (cd "$1" && "$linux_sim" --headless --script "$2" --root "$1/root" --trace "$1/$3.jsonl" >"$1/$3.out" 2>&1) || status=$?
  echo "$status" >"$1/$3.exit"
}
run_windows() {
  local status=0
  crlf "$2" "$1/$3.sim"
  (cd "$1" && wine "$windows_sim" --headless --script "$(winpath "$1/$3.sim")" --root "$(winpath "$1/root")" \
    --trace "$(winpath "$1/$3.jsonl")" >"$1/$3.out" 2>&1 </dev/null) || status=$?
  rm -f "$1/$3.sim"
  echo "$status" >"$1/$3.exit"
}
# The program's output under wine, for a failure's message.
wine_output() { [[ -f $1 ]] && echo "wine's output: $(tail -n3 "$1" | tr '\r\n' '  ' | cut -c1-300)"; }

# Paths are the one thing allowed to differ: each root becomes <root>, and
# Windows separators inside a path become /.
normalise() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import re, sys
file, kind, root = sys.argv[1:]
text = open(file, encoding="utf-8", errors="surrogateescape").read()
if kind == "windows":
    escaped = root.replace("\\", "\\\\")
    text = text.replace(escaped, "<root>").replace(root, "<root>")
    text = re.sub(r"<root>[^\"\n]*", lambda m: m.group(0).replace("\\\\", "/").replace("\\", "/"), text)
else:
    text = text.replace(root, "<root>")
sys.stdout.write(text)
PY
}

# compare NAME LDIR WDIR: exit codes, traces and every other file the runs wrote.
compare() {
  local name=$1 l=$2 w=$3 problems=()
  [[ -s $l/$name.jsonl && -s $w/$name.jsonl ]] || problems+=("a run wrote no trace")
  [[ $(cat "$l/$name.exit") == "$(cat "$w/$name.exit")" ]] ||
    problems+=("exit code $(cat "$l/$name.exit") on Linux, $(cat "$w/$name.exit") under wine")
  if ! diff <(normalise "$l/$name.jsonl" linux "$l/root") <(normalise "$w/$name.jsonl" windows "$(winpath "$w/root")") \
      >"$w/$name.diff"; then
    problems+=("traces differ: $(grep -c '^[<>]' "$w/$name.diff") lines, first: $(grep -m1 '^[<>]' "$w/$name.diff" | cut -c1-200)")
  fi
  local f
  for f in $(cd "$l" && find . -path ./root -prune -o -type f ! -name '*.jsonl' ! -name '*.exit' ! -name '*.out' ! -name '*.diff' -print); do
    if [[ ! -f $w/$f ]]; then problems+=("$f written on Linux only")
    elif ! cmp -s "$l/$f" "$w/$f"; then problems+=("$f differs"); fi
  done
  if ((${#problems[@]})); then
    { printf '%s\n' "${problems[@]}"; wine_output "$w/$name.out" || true; } >"$w/$name.problems"
    return 1
  fi
}

passed=0 failed=0
pass() { passed=$((passed + 1)); echo "ok      $1"; }
fail() {
  failed=$((failed + 1)); echo "FAILED  $1"
  [[ -f $2 ]] && sed 's/^/        /' "$2"
  return 0
}

echo "== scenario scripts, Linux and wine"
mapfile -t scripts < <(cd "$repo" && find scripts -name '*.sim' | sort)
for script in "${scripts[@]}"; do
  name=$(echo "${script%.sim}" | tr '/' '_')
  if grep -q '^[[:space:]]*sim_screenshot' "$script"; then
    # Pictures need OpenGL, which this build does not have: a clear refusal.
    w=$work/$name.w && mkdir -p "$w" && fresh_root windows "$w/root"
    run_windows "$w" "$repo/$script" run
    if [[ $(cat "$w/run.exit") == 2 ]] && grep -q 'sim_screenshot: .*no OpenGL' "$w/run.out"; then
      pass "$script (screenshot refused: $(grep -m1 -o 'sim_screenshot: .*' "$w/run.out"))"
    else
      echo "exit $(cat "$w/run.exit"), output: $(tail -n3 "$w/run.out")" >"$w/run.problems"
      fail "$script" "$w/run.problems"
    fi
    continue
  fi
  l=$work/$name.l w=$work/$name.w
  mkdir -p "$l" "$w"
  fresh_root linux "$l/root"
  fresh_root windows "$w/root"
  run_linux "$l" "$repo/$script" run
  run_windows "$w" "$repo/$script" run
  note=""
  if [[ -s $l/run.jsonl && ! -s $w/run.jsonl ]]; then
    # Wine that never started the program is told apart from a failing
    # program by starting it once more; the first start's output is shown.
    note="; the first wine start wrote nothing ($(wine_output "$w/run.out" || echo "no output")), the second"
    rm -rf "$w/root" && fresh_root windows "$w/root"
    run_windows "$w" "$repo/$script" run
  fi
  want=$(expected_exit "$script")
  if [[ $(cat "$l/run.exit") != "$want" ]]; then
    echo "Linux run ended with $(cat "$l/run.exit"), the script expects $want: $(tail -n2 "$l/run.out")" >"$l/run.problems"
    fail "$script" "$l/run.problems"
  elif compare run "$l" "$w"; then
    pass "$script ($(wc -l <"$w/run.jsonl") trace lines$note)"
  else
    fail "$script" "$w/run.problems"
  fi
done

echo "== the engine: the same states on both systems"
w=$work/engine.w && mkdir -p "$w"
"$repo/build/debug/tests/game/arena/engine_probe" >"$w/linux.txt" 2>&1 || echo "exit $? on Linux" >>"$w/linux.txt"
wine "$repo/build/windows/tests/windows/engine_probe.exe" </dev/null 2>&1 | sed 's/\r$//' >"$w/windows.txt" || true
if diff "$w/linux.txt" "$w/windows.txt" >"$w/engine.diff"; then
  pass "engine_probe ($(grep -c . "$w/linux.txt") lines: the arena's mesh and balls shot at its surfaces, bit for bit)"
else
  { echo "the states differ:"; head -n 20 "$w/engine.diff"; } >"$w/engine.problems"
  fail "engine_probe" "$w/engine.problems"
fi

echo "== restart: saved values carried into the next run (config.cfg in CRLF for wine)"
l=$work/restart.l w=$work/restart.w
mkdir -p "$l" "$w"
fresh_root linux "$l/root"
fresh_root windows "$w/root"
ok=1
for step in "$repo"/tests/scripts/restart/*.sim; do
  n=$(basename "${step%.sim}")
  [[ -f $w/root/cfg/config.cfg ]] && { crlf "$w/root/cfg/config.cfg" "$w/crlf.cfg"; mv "$w/crlf.cfg" "$w/root/cfg/config.cfg"; }
  run_linux "$l" "$step" "$n"
  run_windows "$w" "$step" "$n"
  if [[ $(cat "$l/$n.exit") != 0 ]] || ! compare "$n" "$l" "$w"; then
    ok=0
    echo "$n: exit $(cat "$l/$n.exit") on Linux" >>"$w/$n.problems"
    fail "restart/$n" "$w/$n.problems"
  fi
done
((ok)) && pass "tests/scripts/restart ($(ls "$repo"/tests/scripts/restart/*.sim | wc -l) runs on one root)"

echo "== Windows files: names in any case, config.cfg replaced, CRLF, no leftovers"
w=$work/files.w && mkdir -p "$w" && fresh_root windows "$w/root"
printf 'brantel_max_speed 3100\r\nbrantel_gravity 700\r\n' >"$w/root/cfg/crlf.cfg"
run_windows "$w" "$repo/tests/windows/files.sim" files
problems=()
[[ $(cat "$w/files.exit") == 0 ]] || problems+=("exit $(cat "$w/files.exit"): $(tail -n3 "$w/files.out")")
grep -qx 'brantel_max_speed "4200"' "$w/root/cfg/config.cfg" 2>/dev/null ||
  problems+=("config.cfg does not hold the second writeconfig's value")
leftovers=$(find "$w/root/cfg" -name '*.tmp*' | wc -l)
((leftovers == 0)) || problems+=("$leftovers temporary files left in cfg/")
if ((${#problems[@]})); then printf '%s\n' "${problems[@]}" >"$w/files.problems"; fail "tests/windows/files.sim" "$w/files.problems"
else pass "tests/windows/files.sim"; fi

echo "windows: $passed passed, $failed failed"
((failed == 0))
