#include "sim/workbench/TickFeed.h"

#include <utility>

namespace sim::app::tickfeed {
namespace {
// Only the game thread touches it.
std::function<bool()> current;
} // namespace

void set(std::function<bool()> step) {
	current = std::move(step);
}

void clear() {
	current = nullptr;
}

bool active() {
	return static_cast<bool>(current);
}

bool step() {
	if (!current) {
		return false;
	}
	// The step may set a new feed (a replay started from inside it): keep
	// that one rather than dropping it.
	std::function<bool()> running = std::move(current);
	current = nullptr;
	const bool driving = running();
	if (driving && !current) {
		current = std::move(running);
	}
	return driving;
}

} // namespace sim::app::tickfeed
