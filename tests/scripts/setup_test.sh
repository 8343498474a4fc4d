#!/usr/bin/env bash
# setup_test.sh SETUP: scripts/setup.sh against a stand-in package manager
# (dpkg-query, apt-get and id on PATH): the terminal gets one line about what
# is installed and upgraded and one when it is done, the package manager's
# output goes to the log; a failure shows the log's last lines and its path.
set -euo pipefail
setup=$1
. "$(dirname "$0")/../support/scratch.sh"
scratch
fail() { echo "setup_test: $*"; exit 1; }
mkdir "$work/bin"
# Two of the packages are missing; installing them brings a third along and
# upgrades two that are installed.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for p; do :; done
[[ " $MISSING " == *" $p "* ]] && exit 1
printf 'install ok installed'
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$CALLS"
if [[ $1 == update ]]; then
  for i in $(seq 300); do echo "Get:$i http://deb.example/debian bookworm/main Packages"; done
elif [[ " $* " == *" --simulate "* ]]; then
  printf 'Inst libnew1 (1.0 Debian:12 [amd64])\nInst cmake (3.25 Debian:12 [amd64])\nInst ninja-build (1.11 Debian:12 [amd64])\n'
  printf 'Inst libc6 [2.36-9] (2.36-9+deb12u4 Debian:12 [amd64])\nInst libstdc++6 [12.2-1] (12.2-14 Debian:12 [amd64])\n'
else
  for i in $(seq 500); do echo "Unpacking package $i ..."; done
  if [[ -n ${APT_FAILS:-} ]]; then echo "E: Unable to fetch some archives"; exit 100; fi
fi
STUB
printf '#!/usr/bin/env bash\necho 0\n' > "$work/bin/id"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" CALLS="$work/calls.txt" BRANTEL_SETUP_LOG="$work/out/setup.log"

MISSING="cmake ninja-build" bash "$setup" > "$work/out.txt" 2> "$work/err.txt" || fail "setup failed: $(cat "$work/err.txt")"
[[ $(wc -l < "$work/out.txt") -eq 2 && ! -s "$work/err.txt" ]] || fail "the terminal got: $(cat "$work/out.txt" "$work/err.txt")"
grep -qxF "setup: installing 2 missing packages (3 with what they need) and upgrading 2 installed ones they need newer versions of; apt's output: $BRANTEL_SETUP_LOG" \
  "$work/out.txt" || fail "no line on what is installed and upgraded: $(head -n1 "$work/out.txt")"
[[ $(tail -n1 "$work/out.txt") == "setup: all packages present" ]] || fail "no line when done"
[[ $(grep -c '^Get:' "$BRANTEL_SETUP_LOG") -eq 300 && $(grep -c '^Unpacking' "$BRANTEL_SETUP_LOG") -eq 500 ]] ||
  fail "the log does not hold the package manager's output"
grep -q "^apt-get install -y --no-install-recommends cmake ninja-build$" "$CALLS" || fail "not installed: $(cat "$CALLS")"

# A failure: the last lines of the log and where it is, a failing exit code.
set +e
MISSING="cmake" APT_FAILS=1 bash "$setup" > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
[[ $status -ne 0 ]] || fail "a failed install exited 0"
grep -qF "setup: apt-get install failed; the last lines of $BRANTEL_SETUP_LOG:" "$work/err.txt" || fail "no path: $(cat "$work/err.txt")"
grep -qx "E: Unable to fetch some archives" "$work/err.txt" || fail "no tail of the log: $(cat "$work/err.txt")"
! grep -q "all packages present" "$work/out.txt" || fail "a failed install claimed success"

# Nothing missing: one line, the package manager left alone.
: > "$CALLS"
MISSING="" bash "$setup" > "$work/out.txt"
[[ $(cat "$work/out.txt") == "setup: all packages present" && ! -s "$CALLS" ]] || fail "with nothing missing: $(cat "$work/out.txt" "$CALLS")"
echo "setup_test: ok"
