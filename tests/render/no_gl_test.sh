#!/usr/bin/env bash
# no_gl_test.sh SIM ROOT: without any OpenGL the simulated host says why and
# fails, instead of hanging or writing nothing: a window with no display, and
# a screenshot when EGL has no driver to offer.
set -uo pipefail
sim=$1 root=$2
. "$(dirname "$0")/../support/scratch.sh"
scratch "$root"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$sim" --root "$work/root" 2> "$work/window.err"
status=$?
if [[ $status -ne 2 ]] || ! grep -q "no display" "$work/window.err"; then
  echo "no_gl_test: a window without a display ended with $status:"; cat "$work/window.err"; exit 1
fi

printf 'sim_game freeplay\nsim_car spawn\nsim_frame\nsim_screenshot %s/shot.png\n' "$work" > "$work/shot.sim"
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json timeout 60 "$sim" --headless --script "$work/shot.sim" \
  --root "$work/root" > /dev/null 2> "$work/shot.err"
status=$?
if [[ $status -ne 2 ]] || ! grep -q "no display and no offscreen OpenGL context" "$work/shot.err" || [[ -e $work/shot.png ]]; then
  echo "no_gl_test: a screenshot without OpenGL ended with $status:"; cat "$work/shot.err"; exit 1
fi
echo "no_gl_test: ok"
