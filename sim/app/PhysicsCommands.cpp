#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ScriptCommands.h"
#include "sim/core/Host.h"
#include "sim/game/Telemetry.h"

namespace sim::app {

namespace {

// The one recorder of the process; shared with the arena's end-of-tick call
// so that it outlives every tick that may still write to it.
std::shared_ptr<game::Telemetry> recorder() {
	static const auto telemetry = std::make_shared<game::Telemetry>();
	return telemetry;
}

void simPhysics(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
		throw ScriptError("usage: sim_physics on | off");
	const bool on = args[0] == "on";
	ctx.onGameThread([&] {
		std::lock_guard lock(ctx.host.worldMutex());
		ctx.host.arena().physicsEnabled = on;
	});
}

// A stick axis: a finite number in -1 … 1.
float parseAxis(const std::string& text, const std::string& name) {
	const float value = parseFloatArg(text, "sim_input " + name);
	if (value < -1.0f || value > 1.0f)
		throw ScriptError("sim_input " + name + ": " + text + " is outside -1 … 1");
	return value;
}

// What one sim_input line changes; fields it does not name stay as they are.
struct InputChange {
	std::optional<float> throttle, steer, pitch, yaw, roll;
	std::optional<bool> boost, jump, handbrake;

	void applyTo(game::CarControls& c) const {
		if (throttle) c.throttle = *throttle;
		if (steer) c.steer = *steer;
		if (pitch) c.pitch = *pitch;
		if (yaw) c.yaw = *yaw;
		if (roll) c.roll = *roll;
		if (boost) c.boost = *boost;
		if (jump) c.jump = *jump;
		if (handbrake) c.handbrake = *handbrake;
	}
};

const char* const kInputUsage =
	"usage: sim_input [throttle T] [steer S] [pitch P] [yaw Y] [roll R] [boost 0|1] [jump 0|1] [handbrake 0|1]";

InputChange parseInput(const std::vector<std::string>& args) {
	if (args.size() % 2 != 0) throw ScriptError(kInputUsage);
	InputChange change;
	for (std::size_t i = 0; i < args.size(); i += 2) {
		const std::string& name = args[i];
		const std::string& value = args[i + 1];
		if (name == "throttle") change.throttle = parseAxis(value, name);
		else if (name == "steer") change.steer = parseAxis(value, name);
		else if (name == "pitch") change.pitch = parseAxis(value, name);
		else if (name == "yaw") change.yaw = parseAxis(value, name);
		else if (name == "roll") change.roll = parseAxis(value, name);
		else if (name == "boost") change.boost = parseBoolArg(value, "sim_input boost");
		else if (name == "jump") change.jump = parseBoolArg(value, "sim_input jump");
		else if (name == "handbrake") change.handbrake = parseBoolArg(value, "sim_input handbrake");
		else throw ScriptError("sim_input: unknown field \"" + name + "\"; " + kInputUsage);
	}
	return change;
}

void simInput(ScriptContext& ctx, const std::vector<std::string>& args) {
	// The whole line is checked before anything changes, so a bad field
	// leaves the input as it was.
	const InputChange change = parseInput(args);
	bool found = false;
	ctx.onGameThread([&] {
		std::lock_guard lock(ctx.host.worldMutex());
		if (auto* car = ctx.host.localCar()) {
			change.applyTo(car->controls);
			found = true;
		}
	});
	if (!found) throw ScriptError("sim_input: there is no local car (sim_car spawn first)");
}

void simRecord(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) throw ScriptError("usage: sim_record FILE.csv | stop");
	const std::shared_ptr<game::Telemetry> telemetry = recorder();
	if (args[0] == "stop") {
		ctx.onGameThread([&] {
			std::lock_guard lock(ctx.host.worldMutex());
			ctx.host.arena().tickEnded = nullptr;
			telemetry->stop();
		});
		return;
	}
	const std::string file = ctx.resolvePath(args[0]);
	bool started = false;
	ctx.onGameThread([&] {
		std::lock_guard lock(ctx.host.worldMutex());
		started = telemetry->start(file);
		if (!started) return;
		Host& host = ctx.host;
		// The tick holds the world lock while it ends, so the local car can be
		// read here as it is.
		host.arena().tickEnded = [telemetry, &host](game::Arena& arena) {
			const double seconds = static_cast<double>(arena.ticksEnded()) / game::Arena::kTicksPerSecond;
			telemetry->record(seconds, host.localCar(), arena.rules);
		};
	});
	if (!started) throw ScriptError("sim_record: " + telemetry->error());
}

} // namespace

void addPhysicsCommands(CommandTable& table) {
	table.add("sim_physics", simPhysics);
	table.add("sim_input", simInput);
	table.add("sim_record", simRecord);
}

} // namespace sim::app
