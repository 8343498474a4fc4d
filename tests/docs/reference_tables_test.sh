#!/usr/bin/env bash
# reference_tables_test.sh SETTINGSDOC DIR: the check of the reference pages
# in DIR looks at every table it writes: a page whose table lost a row, or
# says another key, another column or another default, is refused naming
# that table, while the other pages are left as they are.
set -euo pipefail
doc=$1 dir=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
"$doc" --check "$dir"
declare -a names pages edits tables
names+=("a key changed");     pages+=(keys.md);      tables+=(keys);              edits+=('s/^| `X` | X | handbrake/| `Z` | X | handbrake/')
names+=("a key dropped");     pages+=(keys.md);      tables+=(keys);              edits+=('/^| `F1` |/d')
names+=("a default changed"); pages+=(settings.md);  tables+=(settings);          edits+=('s/^| `brantel_max_speed` | 2300 |/| `brantel_max_speed` | 2000 |/')
names+=("a column renamed");  pages+=(telemetry.md); tables+=("telemetry columns"); edits+=('s/^| `forward_speed` |/| `fwd_speed` |/')
names+=("a command dropped"); pages+=(commands.md);  tables+=(commands);          edits+=('/^| `sim_echo TEXT` |/d')
for i in "${!names[@]}"; do
  rm -rf "$work/ref" && cp -r "$dir" "$work/ref"
  sed -i "${edits[$i]}" "$work/ref/${pages[$i]}"
  ! cmp -s "$dir/${pages[$i]}" "$work/ref/${pages[$i]}" || { echo "reference_tables_test: ${names[$i]}: the edit changed nothing"; exit 1; }
  status=0
  "$doc" --check "$work/ref" 2> "$work/err.txt" || status=$?
  [[ $status -eq 1 ]] && grep -q "the ${tables[$i]} table in $work/ref/${pages[$i]}" "$work/err.txt" ||
    { cat "$work/err.txt"; echo "reference_tables_test: ${names[$i]}: exit $status"; exit 1; }
done
# --write mends a page and keeps the words around its table.
"$doc" --write "$work/ref"
"$doc" --check "$work/ref"
cmp "$dir/commands.md" "$work/ref/commands.md"
echo "reference_tables_test: ok"
