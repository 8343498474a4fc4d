#include "sim/workbench/TickFeed.h"

#include <mutex>
#include <utility>

namespace sim::app::tickfeed {
namespace {
// Only the game thread touches it.
std::function<bool()> current;

std::mutex progressMutex;
std::optional<Progress> shown;
} // namespace

void setProgress(std::optional<Progress> progress) {
	std::lock_guard lock(progressMutex);
	shown = std::move(progress);
}

std::optional<Progress> progress() {
	std::lock_guard lock(progressMutex);
	return shown;
}

void set(std::function<bool()> step) {
	current = std::move(step);
}

void clear() {
	current = nullptr;
	setProgress(std::nullopt);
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
	if (!driving && !current) {
		setProgress(std::nullopt); // the feed is over
	}
	return driving;
}

} // namespace sim::app::tickfeed
