#pragma once
#include <stdexcept>

namespace sim {

// What the host below the script runner will not or cannot do: outside input
// refused (a file, a field of one, an argument) or a file operation that
// failed (a full disk, a folder that cannot be made), its message said for
// the person who asked: where and why. The parts of the host below the
// script runner throw this and only this; the runner reports it at the
// script's line, the window on its console.
struct Refused : std::runtime_error {
	using std::runtime_error::runtime_error;
};

} // namespace sim
