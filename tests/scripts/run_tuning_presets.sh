#!/usr/bin/env bash
# run_tuning_presets.sh SIM ROOT TUNING_DIR: each standard tuning run on the
# arena, under the defaults and every preset the root ships, must hold to its
# end as compare.sh runs it (the preset loaded first). A run whose premise a
# preset breaks (a car that meets the far corner and climbs it instead of
# braking to rest) fails here, not in the manual's pictures.
set -euo pipefail
sim=$1 root=$2 tuning=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
presets=(defaults)
for file in "$work/root/cfg/presets/"*.cfg; do
  presets+=("$(basename "$file" .cfg)")
done
((${#presets[@]} > 1)) || { echo "run_tuning_presets: no presets in $work/root/cfg/presets" >&2; exit 1; }
failed=0
for run in acceleration turning jump; do
  for preset in "${presets[@]}"; do
    if (cd "$work" && "$sim" --headless --fresh --root "$work/root" --script "$tuning/$run.sim" \
        --console "preset_load $preset" > "$work/out.txt" 2>&1); then
      echo "ok      $run.sim under $preset"
    else
      echo "FAILED  $run.sim under $preset:"
      sed 's/^/    /' "$work/out.txt"
      failed=1
    fi
  done
done
exit $failed
