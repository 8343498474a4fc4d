#!/usr/bin/env bash
# The main job: installs what the build needs, builds the release preset and
# runs the headless demo drive in its own root (out/demo-root), writing its
# trace to out/demo-trace.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p out
# The demo runs in a root of its own, a copy of the one the build laid out
# without saved values: what it saves stays there, and later runs of the
# build's root start as they would without it.
. scripts/copy_root.sh
copy_root build/release/root out/demo-root
./build/release/bin/brantel-sim --headless --root out/demo-root --script scripts/demo.sim --trace out/demo-trace.jsonl
echo "demo: trace of $(wc -l < out/demo-trace.jsonl) lines in out/demo-trace.jsonl"
