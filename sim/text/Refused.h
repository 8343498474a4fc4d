#pragma once
#include <stdexcept>

namespace sim {

// Outside input refused (a file, a field of one, an argument), its message
// said for the person who gave it: where and why. The parts of the host below
// the script runner throw this; the runner reports it at the script's line.
struct Refused : std::runtime_error {
	using std::runtime_error::runtime_error;
};

} // namespace sim
