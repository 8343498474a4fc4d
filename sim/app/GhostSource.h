#pragma once
#include "sim/render/GameView.h"

namespace sim::workbench {
class ShownGhost;
}

namespace sim::app {

// What the run's frames draw of the ghost it shows: the drive's car at the
// tick drawn, with its trail. The ghost outlives the frames that draw it.
render::GhostSource ghostSourceOf(const workbench::ShownGhost& ghost);

} // namespace sim::app
