#!/usr/bin/env bash
# Builds the release preset and runs every benchmark in bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
for b in build/release/bench/*/*; do
  [[ -f $b && -x $b ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@"
done
echo "== headless game with the plug-in, every car feature on: 1,000,000 ticks"
root=$(mktemp -d)
. scripts/copy_root.sh
copy_root build/release/root "$root"
start=$(date +%s.%N)
build/release/bin/brantel-sim --headless --script bench/headless/all_features.sim --root "$root" >/dev/null
end=$(date +%s.%N)
rm -rf "$root"
awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f ticks per second (wall clock, start-up included)\n", 1000000 / (e - s) }'
