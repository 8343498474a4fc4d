# Sourced by demo.sh and test.sh: runs a build or a test run with its output
# in a log, showing one line of progress instead. On a terminal the line is
# redrawn in place; otherwise (CI, a pipe) a plain line says each tenth
# done, so that a log of the run stays short.
#
#   quietly LABEL LOG COMMAND...   exit status of COMMAND; the output is
#                                  added to LOG (the caller empties it)
#
# The progress is read from the "[DONE/TOTAL]" lines ninja writes and the
# "DONE/TOTAL Test" lines CTest writes. A test that fails is named as it
# fails, on a line of its own; on failure the log's path is given.

progress_bar() { # DONE TOTAL: a bar of 20 and the percentage
  local done=$1 total=$2 width=20 filled bar
  filled=$((done * width / total))
  bar=$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '.')
  printf '[%s] %3d%% (%d/%d)' "$bar" $((done * 100 / total)) "$done" "$total"
}

quietly() {
  local label=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  echo "+ $*" >> "$log"
  local terminal=0
  [[ -t 1 ]] && terminal=1
  local shown=-1 done=0 total=0 line status
  # The command's status comes back through a file: both sides of the pipe
  # run in subshells of their own.
  local status_file
  status_file=$(mktemp)
  { "$@" 2>&1; echo $? > "$status_file"; } | {
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]] || [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test\  ]]; then
      done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      if [[ $line =~ \*\*\*(Failed|Exception|Timeout)|\*\*\*Not\ Run|\ Failed\  ]]; then
        ((terminal)) && printf '\r\033[K'
        printf '%s: failed: %s\n' "$label" "$(sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: //; s/ \.{2,}.*//' <<< "$line")"
        shown=-1
      fi
      if ((done == 0)); then
        continue # ninja's look at the build files, before it knows the total
      elif ((terminal)); then
        printf '\r\033[K%s: %s' "$label" "$(progress_bar "$done" "$total")"
      elif ((done * 10 / total != shown)); then
        shown=$((done * 10 / total))
        printf '%s: %s\n' "$label" "$(progress_bar "$done" "$total")"
      fi
    fi
  done
  # The last step counted is not always the last of the total (ninja skips
  # what is up to date), so the end is said in words.
  if ((total > 0)); then
    ((terminal)) && printf '\r\033[K'
    printf '%s: finished at %d/%d; the output is in %s\n' "$label" "$done" "$total" "$log"
  fi
  }
  status=$(cat "$status_file")
  rm -f "$status_file"
  ((terminal)) && printf '\r\033[K'
  return "$status"
}
