// The window for a build without OpenGL (the Windows build): there is none,
// and asking for it says so.
#include <iostream>

#include "sim/window/Window.h"

namespace sim::render {

int runWindow(Host&, ui::HostWindows&, GhostSource, std::function<void(const std::string&)>, std::vector<WindowStep>) {
	std::cerr << "brantel-sim: this build has no window; run a script with --headless --script FILE\n";
	return 2;
}

} // namespace sim::render
