#!/usr/bin/env bash
# Coverage-guided fuzzing of the console, configuration, script and track
# readers with libFuzzer (clang), SECONDS each (default 60). The libraries
# that hold the readers are built instrumented; each corpus starts from every
# script, configuration file and track in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANTEL_FUZZ=ON \
  -DBRANTEL_BUILD_TESTS=OFF -DBRANTEL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j3 --target fuzz_console_line fuzz_configuration fuzz_script_line fuzz_track_file

# Seeds: whole files for the configuration reader, single lines for the
# line readers. The build's own plugins.cfg is a configuration file too.
seeds=build/fuzz/seeds
rm -rf "$seeds" && mkdir -p "$seeds/files" "$seeds/lines" "$seeds/tracks"
git ls-files -z '*.obj' | while IFS= read -r -d '' file; do cp "$file" "$seeds/tracks/$(printf '%s' "$file" | tr '/' '_')"; done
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
declare -A seedsOf=([fuzz_console_line]=lines [fuzz_configuration]=files [fuzz_script_line]=lines
  [fuzz_track_file]=tracks)

for f in fuzz_console_line fuzz_configuration fuzz_script_line fuzz_track_file; do
  echo "== $f for ${seconds}s"
  mkdir -p build/fuzz/corpus/$f
  # Track files are whole files of OBJ statements; the rest console text.
  if [[ $f == fuzz_track_file ]]; then options=(-max_len=16384 -dict=fuzz/track.dict)
  else options=(-max_len=4096 -dict=fuzz/console.dict)
  fi
  build/fuzz/fuzz/$f -max_total_time="$seconds" "${options[@]}" \
    build/fuzz/corpus/$f "$seeds/${seedsOf[$f]}"
done
