#include "sim/workbench/CarRecording.h"

#include <memory>
#include <mutex>

#include "sim/host/Host.h"
#include "sim/workbench/Telemetry.h"

namespace sim::recording {

namespace {
// Shared with the arena's end-of-tick call so that it outlives every tick
// that may still write to it.
std::shared_ptr<game::Telemetry> recorder() {
	static const auto telemetry = std::make_shared<game::Telemetry>();
	return telemetry;
}
} // namespace

bool start(Host& host, const std::filesystem::path& file, std::string& error) {
	const std::shared_ptr<game::Telemetry> telemetry = recorder();
	return host.withWorld([&](game::Arena& world) {
		world.tickEnded = nullptr;
		if (!telemetry->start(file)) {
			error = telemetry->error();
			return false;
		}
		// The tick holds the world lock while it ends, so the local car can be
		// read here as it is; time counts from the recording's start.
		const long startTick = world.ticksEnded();
		world.tickEnded = [telemetry, &host, startTick, keys = std::string()](game::Arena& arena) mutable {
			const double seconds = static_cast<double>(arena.ticksEnded() - startTick) / game::Arena::kTicksPerSecond;
			host.heldKeyNames(keys);
			telemetry->record(seconds, host.localCar(), arena.rules, keys);
		};
		return true;
	});
}

long stop(Host& host) {
	std::string error;
	long rows = 0;
	finish(host, error, &rows);
	return rows;
}

bool active() {
	return recorder()->recording();
}

std::filesystem::path file() {
	const std::shared_ptr<game::Telemetry> telemetry = recorder();
	return telemetry->recording() ? telemetry->file() : std::filesystem::path();
}

bool finish(Host& host, std::string& error, long* rows) {
	const std::shared_ptr<game::Telemetry> telemetry = recorder();
	return host.withWorld([&](game::Arena& world) {
		world.tickEnded = nullptr;
		if (rows != nullptr) {
			*rows = telemetry->recording() ? telemetry->rows() : 0;
		}
		if (telemetry->stop()) {
			return true;
		}
		error = telemetry->error();
		return false;
	});
}

} // namespace sim::recording
