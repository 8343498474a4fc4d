#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: only what is missing is installed. Arguments name extra packages.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git python3
  libimgui-dev libstb-dev libsdl2-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
  nlohmann-json3-dev libcli11-dev
  libbullet-dev libtinyobjloader-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth valgrind
  python3-matplotlib
)
# Extra packages for one job, e.g. the fuzzing script's clang.
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
