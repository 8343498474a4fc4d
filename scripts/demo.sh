#!/usr/bin/env bash
# The main job: installs what the build needs, builds the release preset and
# runs the headless demo drive, writing its trace to out/demo-trace.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p out
# The demo starts from the root folder the build laid out, without saved values.
rm -f build/release/root/cfg/config.cfg
./build/release/bin/brantel-sim --headless --script scripts/demo.sim --trace out/demo-trace.jsonl
echo "demo: trace of $(wc -l < out/demo-trace.jsonl) lines in out/demo-trace.jsonl"
