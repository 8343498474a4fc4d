#include "sim/workbench/CarRecording.h"

#include <array>
#include <memory>
#include <vector>

#include "sim/host/Host.h"
#include "sim/workbench/Telemetry.h"

namespace sim::recording {

namespace {

struct Recorder {
	// Shared with the arena's end-of-tick call so that it outlives every
	// tick that may still write to it.
	std::shared_ptr<game::Telemetry> telemetry = std::make_shared<game::Telemetry>();
	long startTick = 0; // time counts from the recording's start
};

std::array<Recorder, 2>& recorders() {
	static std::array<Recorder, 2> all;
	return all;
}

Recorder& recorder(Channel channel) {
	return recorders()[channel == Channel::Script ? 0 : 1];
}

// The arena's end-of-tick call writes a row into every recording under way;
// called with the world locked, whenever one starts or ends.
void follow(Host& host, game::Arena& world) {
	std::vector<Recorder> under;
	for (const Recorder& r : recorders()) {
		if (r.telemetry->recording()) {
			under.push_back(r);
		}
	}
	if (under.empty()) {
		world.tickEnded = nullptr;
		return;
	}
	// The tick holds the world lock while it ends, so the local car can be
	// read here as it is.
	world.tickEnded = [under, &host, keys = std::string()](game::Arena& arena) mutable {
		host.heldKeyNames(keys);
		for (const Recorder& r : under) {
			const double seconds = static_cast<double>(arena.ticksEnded() - r.startTick) / game::Arena::kTicksPerSecond;
			r.telemetry->record(seconds, host.localCar(), arena.rules, keys, arena.course());
		}
	};
}

} // namespace

bool start(Host& host, const std::filesystem::path& file, std::string& error, Channel channel) {
	Recorder& r = recorder(channel);
	return host.changeWorld([&](game::Arena& world) {
		const bool started = r.telemetry->start(file);
		if (!started) {
			error = r.telemetry->error();
		}
		r.startTick = world.ticksEnded();
		follow(host, world);
		return started;
	});
}

long stop(Host& host, Channel channel) {
	std::string error;
	long rows = 0;
	finish(host, error, &rows, channel);
	return rows;
}

bool active(Channel channel) {
	return recorder(channel).telemetry->recording();
}

std::filesystem::path file(Channel channel) {
	const game::Telemetry& telemetry = *recorder(channel).telemetry;
	return telemetry.recording() ? telemetry.file() : std::filesystem::path();
}

bool finish(Host& host, std::string& error, long* rows, Channel channel) {
	game::Telemetry& telemetry = *recorder(channel).telemetry;
	return host.changeWorld([&](game::Arena& world) {
		if (rows != nullptr) {
			*rows = telemetry.recording() ? telemetry.rows() : 0;
		}
		const bool written = telemetry.stop();
		follow(host, world);
		if (!written) {
			error = telemetry.error();
		}
		return written;
	});
}

} // namespace sim::recording
