#!/usr/bin/env bash
# traces.sh SIM OUT_DIR: runs every scenario script under scripts/, tests/ and
# bench/ headless, each on a fresh copy of SIM's root and from a scratch folder
# of its own, and keeps each one's trace, exit code and standard output in
# OUT_DIR. Two such folders, made before and after a change, are compared with
#   diff -r BEFORE AFTER
# which must print nothing for a change that is not meant to alter the game.
set -euo pipefail
(($# == 2)) || { echo "usage: traces.sh SIM OUT_DIR" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
sim=$(realpath "$1")
out=$(realpath -m "$2")
root=$(dirname "$(dirname "$sim")")/root
[[ -x $sim && -d $root ]] || { echo "traces.sh: $sim is not a built brantel-sim beside its root" >&2; exit 2; }
mkdir -p "$out"
. "$top/tests/support/scratch.sh"
count=0
while IFS= read -r script; do
  name=${script#"$top"/}
  name=${name//\//__}
  scratch "$root"
  status=0
  (cd "$work" && "$sim" --headless --script "$script" --root "$work/root" --trace "$out/$name.jsonl" \
    >"$out/$name.out" 2>&1 </dev/null) || status=$?
  # The scratch folder's name differs from run to run; the output and the
  # paths the plug-in is handed name it.
  sed -i "s#$work#SCRATCH#g" "$out/$name.out" "$out/$name.jsonl"
  echo "$status" >"$out/$name.exit"
  rm -rf "$work"
  trap - EXIT
  count=$((count + 1))
done < <(find "$top/scripts" "$top/tests" "$top/bench" -name '*.sim' | sort)
echo "traces.sh: $count scripts into $out"
