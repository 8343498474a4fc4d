#pragma once

namespace sim {
class Host;
}

namespace sim::render {

// brantel-sim with a display: the game view in a window, the game ticking in
// real time on its own thread, keys and game pad driving the local car.
// Returns the program's exit code; 2 when no window can be opened.
int runWindow(Host& host);

} // namespace sim::render
