#!/usr/bin/env bash
# names_in_words_test.sh CTEST BUILD: every test of the suite is named in
# words a reader can tell apart. A parameterised case without a name
# generator is listed by its number (/3) or, without NO_PRETTY_VALUES, by a
# dump of its bytes, neither of which says what failed.
set -euo pipefail
ctest=$1 build=$2
list=$("$ctest" --test-dir "$build" -N)
count=$(grep -c '^ *Test *#' <<< "$list" || true)
((count > 0)) || { echo "names_in_words_test: ctest listed no tests in $build"; exit 1; }
bad=$(grep -E '^ *Test *#' <<< "$list" | sed -E 's/^ *Test *#[0-9]+: //' |
  grep -E 'byte object|GetParam\(\)|/[0-9]+$|<[0-9A-F]{2}-[0-9A-F]{2}' || true)
if [[ -n $bad ]]; then
  echo "names_in_words_test: these tests are not named in words (give their suite a name generator):"
  echo "$bad"
  exit 1
fi
echo "names_in_words_test: $count tests, each named in words"
