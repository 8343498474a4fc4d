#!/usr/bin/env bash
# Coverage-guided fuzzing of the console, configuration and script readers
# with libFuzzer (clang), SECONDS each (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANTEL_FUZZ=ON \
  -DBRANTEL_BUILD_TESTS=OFF -DBRANTEL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_console_line fuzz_configuration fuzz_script_line
for f in fuzz_console_line fuzz_configuration fuzz_script_line; do
  echo "== $f for ${seconds}s"
  mkdir -p build/fuzz/corpus/$f
  build/fuzz/fuzz/$f -max_total_time="$seconds" -max_len=4096 build/fuzz/corpus/$f
done
