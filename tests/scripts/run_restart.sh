#!/usr/bin/env bash
# run_restart.sh SIM ROOT DIR: runs the scripts of DIR in name order, each in
# a new process, all on one fresh copy of ROOT: what one run saves, the next
# one loads.
set -euo pipefail
sim=$1 root=$2 dir=$3
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"
for script in "$dir"/*.sim; do
  "$sim" --headless --script "$script" --root "$work/root" --trace "$work/$(basename "$script").jsonl"
done
