#!/usr/bin/env bash
# run_script.sh SIM ROOT SCRIPT: runs SCRIPT headless in a fresh copy of ROOT,
# from a scratch folder (files the script writes land there), and checks the
# exit code against the script's "# expect-exit: N" line (0 when absent).
set -euo pipefail
sim=$1 root=$2 script=$3
. "$(dirname "$0")/../support/scratch.sh"
. "$(dirname "$0")/../support/expected_exit.sh"
scratch "$root"
expected=$(expected_exit "$script")
cd "$work"
set +e
"$sim" --headless --script "$script" --root "$work/root" --trace "$work/trace.jsonl"
status=$?
set -e
if [[ $status -ne $expected ]]; then
  echo "run_script: $script ended with exit code $status, expected $expected" >&2
  exit 1
fi
