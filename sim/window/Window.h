#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim/render/GameView.h"
#include "sim/window/WindowScript.h"

namespace sim {
class Host;
}
namespace sim::ui {
class HostWindows;
}

namespace sim::render {

// brantel-sim with a display: the game view in a window, the game ticking in
// real time on its own thread, keys and game pad driving the local car.
// simCommands runs a sim_ line of a window script's console step on the game
// thread (none: such lines go to the host console like any other).
// firstSteps run before those of BRANTEL_WINDOW_SCRIPT (a script given
// with --script). Returns the program's exit code; 2 when no window can be
// opened.
// The host's windows (settings UI, console, telemetry) are drawn in every
// frame; typed text they cannot keep goes to the console's line. ghosts are
// the run's ghosts, drawn with the game.
int runWindow(Host& host, ui::HostWindows& windows, GhostSource ghosts,
	std::function<void(const std::string&)> simCommands = {}, std::vector<WindowStep> firstSteps = {});

} // namespace sim::render
