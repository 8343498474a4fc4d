#!/usr/bin/env bash
# readme_keys_test.sh SETTINGSDOC README: the check of the README's tables
# looks at the table of keys too: a README whose table of keys lost a row,
# or says another key, is refused naming that table, while the settings
# table alone is unchanged.
set -euo pipefail
doc=$1 readme=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch
"$doc" --check "$readme"
declare -a names edits
names+=("a key changed");  edits+=('s/^| `X` | X | handbrake/| `Z` | X | handbrake/')
names+=("a row dropped");  edits+=('/^| `F1` |/d')
for i in "${!names[@]}"; do
  sed "${edits[$i]}" "$readme" > "$work/README.md"
  ! cmp -s "$readme" "$work/README.md" || { echo "readme_keys_test: ${names[$i]}: the edit changed nothing"; exit 1; }
  status=0
  "$doc" --check "$work/README.md" 2> "$work/err.txt" || status=$?
  [[ $status -eq 1 ]] && grep -q "the keys table" "$work/err.txt" ||
    { cat "$work/err.txt"; echo "readme_keys_test: ${names[$i]}: exit $status"; exit 1; }
done
echo "readme_keys_test: ok"
