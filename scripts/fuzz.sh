#!/usr/bin/env bash
# Coverage-guided fuzzing of the console, configuration and script readers
# with libFuzzer (clang), SECONDS each (default 60). The host library that
# holds the readers is built instrumented; each corpus starts from every
# script and configuration file in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANTEL_FUZZ=ON \
  -DBRANTEL_BUILD_TESTS=OFF -DBRANTEL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_console_line fuzz_configuration fuzz_script_line

# Seeds: whole files for the configuration reader, single lines for the
# line readers. The build's own plugins.cfg is a configuration file too.
seeds=build/fuzz/seeds
rm -rf "$seeds" && mkdir -p "$seeds/files" "$seeds/lines"
{ git ls-files -z '*.sim' '*.cfg'; printf '%s\0' build/fuzz/root/cfg/plugins.cfg; } |
  while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue
    name=$(printf '%s' "$file" | tr '/' '_')
    cp "$file" "$seeds/files/$name"
    n=0
    while IFS= read -r line || [[ -n $line ]]; do
      n=$((n + 1))
      [[ -n $line ]] && printf '%s' "$line" > "$seeds/lines/$name.$n"
    done < "$file"
  done
declare -A seedsOf=([fuzz_console_line]=lines [fuzz_configuration]=files [fuzz_script_line]=lines)

for f in fuzz_console_line fuzz_configuration fuzz_script_line; do
  echo "== $f for ${seconds}s"
  mkdir -p build/fuzz/corpus/$f
  build/fuzz/fuzz/$f -max_total_time="$seconds" -max_len=4096 -dict=fuzz/console.dict \
    build/fuzz/corpus/$f "$seeds/${seedsOf[$f]}"
done
