#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "sim/window/WindowScript.h"

namespace sim::app {

// brantel-sim --script FILE with a window: the script as steps of the
// window, run before any other. Console lines and the sim_ commands of the
// window's console go to the game thread in order; sim_tick N waits N of the
// window's ticks, sim_frame N lets N frames pass, sim_screenshot takes the
// window as shown. A command the window cannot run (it reads the keys, draws
// or drives the settings page itself) refuses the whole script: false, with
// FILE:LINE and the reason in error, before the window opens.
bool windowStepsOfScript(const std::filesystem::path& script, std::vector<render::WindowStep>& steps,
	std::string& error);

// Whether the window's console runs the sim_ command.
bool runsOnWindowConsole(const std::string& command);

} // namespace sim::app
