#!/usr/bin/env bash
# The whole test suite: installs what the build needs, builds the debug
# preset and runs every test and scenario script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j2 "$@"
