#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: only what is missing is installed. Arguments name extra packages.
#
# The package manager's output goes to out/setup.log (BRANTEL_SETUP_LOG names
# another file); the terminal gets one line saying what is installed and
# which installed packages apt upgrades on the way (a new package can need a
# newer version of one already there), and on failure the log's last lines.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  build-essential cmake ninja-build pkg-config git python3
  libimgui-dev libstb-dev libsdl2-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
  nlohmann-json3-dev libcli11-dev
  libbullet-dev libtinyobjloader-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth valgrind
  python3-matplotlib python3-tqdm python3-optuna python3-distributed python3-sklearn
)
# Extra packages for one job, e.g. the fuzzing script's clang.
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "setup: all packages present"
  exit 0
fi

log=${BRANTEL_SETUP_LOG:-$here/out/setup.log}
mkdir -p "$(dirname "$log")"
: > "$log"
failed() {
  echo "setup: $1 failed; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
}
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO=sudo
install=(apt-get install -y --no-install-recommends)
{ echo "+ apt-get update"; $SUDO apt-get update; } >> "$log" 2>&1 || failed "apt-get update"
# What apt will do, read before it does it: "Inst NAME [INSTALLED] (NEW ...)"
# is an upgrade, "Inst NAME (NEW ...)" a new package.
{ echo "+ ${install[*]} --simulate ${missing[*]}"; "${install[@]}" --simulate "${missing[@]}"; } > "$log.plan" 2>&1 ||
  { cat "$log.plan" >> "$log"; rm -f "$log.plan"; failed "apt-get install --simulate"; }
new=$(grep -c '^Inst [^ ]* (' "$log.plan" || true)
upgraded=$(grep -c '^Inst [^ ]* \[' "$log.plan" || true)
cat "$log.plan" >> "$log"
rm -f "$log.plan"
line="setup: installing ${#missing[@]} missing packages ($new with what they need)"
if ((upgraded > 0)); then
  line+=" and upgrading $upgraded installed ones they need newer versions of"
fi
echo "$line; apt's output: $log"
# env: sudo would drop the variable.
{ echo "+ ${install[*]} ${missing[*]}"; $SUDO env DEBIAN_FRONTEND=noninteractive "${install[@]}" "${missing[@]}"; } \
  >> "$log" 2>&1 || failed "apt-get install"
echo "setup: all packages present"
