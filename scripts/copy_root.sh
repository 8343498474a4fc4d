# Sourced by the scripts and tests that run brantel-sim on a root of their
# own. copy_root FROM TO lays out TO as a copy of the root folder FROM
# without the values earlier runs saved into it (cfg/config.cfg), so that a
# run starts from the defaults and what it saves never reaches FROM. A TO
# that exists is replaced.
copy_root() {
  rm -rf "$2"
  cp -r "$1" "$2"
  rm -f "$2/cfg/config.cfg"
}
