#!/usr/bin/env bash
# engine_headers.sh ROOT: fails, naming each one, when a header outside
# sim/game includes one of the physics engine's headers; the rest of the host
# sees the game only through plain state. engine_headers.sh --self-check
# shows that a header that does is found.
set -euo pipefail
if [[ ${1:-} == --self-check ]]; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree/sim/game" "$tree/sim/app"
  printf '#include <btBulletDynamicsCommon.h>\n' >"$tree/sim/game/World.h"
  printf '#include "sim/game/GameState.h"\n#include <LinearMath/btVector3.h>\n' >"$tree/sim/app/Leak.h"
  if out=$(bash "$0" "$tree" 2>&1); then
    echo "a header outside sim/game that includes the engine was not found"; exit 1
  fi
  [[ $out == *sim/app/Leak.h* && $out != *sim/game/World.h* ]] || { echo "wrong headers named: $out"; exit 1; }
  echo "found: $out"
  exit 0
fi
cd "$1"
found=$(grep -rlE --include='*.h' --include='*.hpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](bt[A-Za-z0-9_]*\.h|Bullet[A-Za-z0-9_]*/|LinearMath/)' \
  src sim tests bench tools fuzz 2>/dev/null | grep -v '^sim/game/' || true)
if [[ -n $found ]]; then
  echo "headers outside sim/game that include the physics engine:"
  echo "$found"
  exit 1
fi
echo "no header outside sim/game includes the physics engine"
