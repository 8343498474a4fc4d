# Sourced by the scripts that run scenario scripts. expected_exit SCRIPT
# prints the exit code SCRIPT ends with by its "# expect-exit: N" line, 0
# when it has none.
expected_exit() {
  local code
  code=$(sed -n 's/^# expect-exit: *\([0-9]\+\).*/\1/p' "$1" | head -n1)
  echo "${code:-0}"
}
