# Sourced by the shell tests. scratch sets work to a new scratch folder,
# removed when the test ends; scratch ROOT also lays out $work/root, a copy
# of ROOT without the values earlier runs saved into it, so that the test
# starts from the defaults.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/copy_root.sh"
scratch() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if (($# > 0)); then
    copy_root "$1" "$work/root"
  fi
}
