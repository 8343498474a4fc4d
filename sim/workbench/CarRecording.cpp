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

void start(Host& host, const std::filesystem::path& file, Channel channel) {
	Recorder& r = recorder(channel);
	host.changeWorld([&](game::Arena& world) {
		r.startTick = world.ticksEnded();
		try {
			r.telemetry->start(file);
		} catch (const Refused&) {
			follow(host, world); // the recording it replaced has ended all the same
			throw;
		}
		follow(host, world);
	});
}

bool active(Channel channel) {
	return recorder(channel).telemetry->recording();
}

std::filesystem::path file(Channel channel) {
	const game::Telemetry& telemetry = *recorder(channel).telemetry;
	return telemetry.recording() ? telemetry.file() : std::filesystem::path();
}

void finish(Host& host, long* rows, Channel channel) {
	game::Telemetry& telemetry = *recorder(channel).telemetry;
	host.changeWorld([&](game::Arena& world) {
		if (rows != nullptr) {
			*rows = telemetry.recording() ? telemetry.rows() : 0;
		}
		try {
			telemetry.stop();
		} catch (const Refused&) {
			follow(host, world); // closed all the same
			throw;
		}
		follow(host, world);
	});
}

} // namespace sim::recording
