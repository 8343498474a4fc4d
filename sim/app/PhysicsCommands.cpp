#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/console/ConsoleLine.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"
#include "sim/trace/Trace.h"
#include "sim/workbench/CarRecording.h"

namespace sim::app {

namespace {

constexpr CommandHelp kPhysicsHelp{"on | off", "off: the cars change only through the plug-in and the script",
	Runs::alsoOnConsole};
constexpr CommandHelp kInputHelp{"[throttle T] [steer S] [pitch P] [yaw Y] [roll R] [boost 0|1] [jump 0|1] [handbrake 0|1]",
	"the driver's input, kept until changed"};
constexpr CommandHelp kTickUntilHelp{"stopped | ground [MAX_TICKS] | lap N [MAX_TICKS]",
	"ticks until the car stands (below 1 uu/s, or its forward speed went through 0 in the last tick) or is on the "
	"ground, none when it already does; on a track, until the local car has finished N laps; not so after MAX_TICKS "
	"(1200; for laps 72,000, 10 minutes) fails"};
constexpr CommandHelp kRecordHelp{"FILE.csv | stop", "telemetry of the local car into FILE.csv, a row a tick: its state, the driver's input, the game's gravity "
	"and top speed"};

void simPhysics(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
		throw ScriptError(usageOf("sim_physics", kPhysicsHelp));
	}
	const bool on = args[0] == "on";
	ctx.onGameThread([&] { ctx.host.setPhysicsEnabled(on); });
}

// A stick axis: a finite number in -1 … 1.
float parseAxis(const std::string& text, const std::string& name) {
	const float value = parseFloatArg(text, "sim_input " + name);
	if (value < -1.0f || value > 1.0f) {
		throw ScriptError("sim_input " + name + ": " + excerpt(text) + " is outside -1 … 1");
	}
	return value;
}

// What one sim_input line changes; fields it does not name stay as they are.
struct InputChange {
	std::optional<float> throttle, steer, pitch, yaw, roll;
	std::optional<bool> boost, jump, handbrake;

	void applyTo(game::CarControls& c) const {
		if (throttle) {
			c.throttle = *throttle;
		}
		if (steer) {
			c.steer = *steer;
		}
		if (pitch) {
			c.pitch = *pitch;
		}
		if (yaw) {
			c.yaw = *yaw;
		}
		if (roll) {
			c.roll = *roll;
		}
		if (boost) {
			c.boost = *boost;
		}
		if (jump) {
			c.jump = *jump;
		}
		if (handbrake) {
			c.handbrake = *handbrake;
		}
	}
};

const std::string kInputUsage = usageOf("sim_input", kInputHelp);

InputChange parseInput(const std::vector<std::string>& args) {
	if (args.size() % 2 != 0) {
		throw ScriptError(kInputUsage);
	}
	InputChange change;
	for (std::size_t i = 0; i < args.size(); i += 2) {
		const std::string& name = args[i];
		const std::string& value = args[i + 1];
		if (name == "throttle") {
			change.throttle = parseAxis(value, name);
		} else if (name == "steer") {
			change.steer = parseAxis(value, name);
		} else if (name == "pitch") {
			change.pitch = parseAxis(value, name);
		} else if (name == "yaw") {
			change.yaw = parseAxis(value, name);
		} else if (name == "roll") {
			change.roll = parseAxis(value, name);
		} else if (name == "boost") {
			change.boost = parseBoolArg(value, "sim_input boost");
		} else if (name == "jump") {
			change.jump = parseBoolArg(value, "sim_input jump");
		} else if (name == "handbrake") {
			change.handbrake = parseBoolArg(value, "sim_input handbrake");
		} else {
			throw ScriptError("sim_input: unknown field " + shownArg(name) + "; " + kInputUsage);
		}
	}
	return change;
}

void simInput(ScriptContext& ctx, const std::vector<std::string>& args) {
	// The whole line is checked before anything changes, so a bad field
	// leaves the input as it was.
	const InputChange change = parseInput(args);
	bool found = false;
	ctx.onGameThread(
		[&] { found = ctx.host.withLocalCar([&](game::CarState& car) { change.applyTo(car.controls); }); });
	if (!found) {
		throw ScriptError("sim_input: there is no local car (sim_car spawn first)");
	}
}

// Ends the recording; rows that could not be written fail the script.
void stopRecording(ScriptContext& ctx) {
	try {
		ctx.onGameThread([&] { recording::finish(ctx.host); });
	} catch (const Refused& e) {
		throw ScriptError("sim_record: " + std::string(e.what()));
	}
}

void simRecord(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_record", kRecordHelp));
	}
	if (args[0] == "stop") {
		stopRecording(ctx);
		return;
	}
	const std::string file = ctx.resolvePath(args[0]);
	if (sameFile(file, trace::Trace::get().file())) {
		throw ScriptError("sim_record: " + args[0] + " is the trace of this run; a recording needs a file of its own");
	}
	std::string recordedForTheRun;
	ctx.onGameThread([&] { recordedForTheRun = recording::file(recording::Channel::Run).string(); });
	if (sameFile(file, recordedForTheRun)) {
		throw ScriptError("sim_record: " + args[0] + " is recorded for the whole run (--record); a recording needs a file of its own");
	}
	stopRecording(ctx); // a recording still running ends, and is checked, first
	try {
		ctx.onGameThread([&] { recording::start(ctx.host, file); });
	} catch (const Refused& e) {
		throw ScriptError("sim_record: " + std::string(e.what()));
	}
}

// Ticks until the local car stands (below 1 uu/s, or its forward speed went
// through 0 in the last tick: a car braking with the pedal held passes
// through rest between two ticks and goes on backwards) or is on the ground,
// so a run can brake to a stop or wait for a landing whatever the settings
// make of the car; on a track, until N laps are finished. At most MAX ticks,
// after which the expectation fails.
void simTickUntil(ScriptContext& ctx, const std::vector<std::string>& args) {
	const bool lap = !args.empty() && args[0] == "lap";
	if (args.empty() || args.size() > (lap ? 3u : 2u) || (lap && args.size() < 2)
		|| (args[0] != "stopped" && args[0] != "ground" && !lap)) {
		throw ScriptError(usageOf("sim_tick_until", kTickUntilHelp));
	}
	const int laps = lap ? parseIntArg(args[1], "N") : 0;
	const std::size_t mostAt = lap ? 2 : 1;
	// A lap of a long track takes minutes of game time.
	const int most = args.size() > mostAt ? parseIntArg(args[mostAt], "MAX_TICKS") : lap ? 120 * 600 : 1200;
	if (most < 1) {
		throw ScriptError("sim_tick_until: MAX_TICKS must be at least 1");
	}
	if (lap && laps < 1) {
		throw ScriptError("sim_tick_until lap: N must be at least 1");
	}
	const bool stopped = args[0] == "stopped";
	bool found = true;
	bool onTrack = true;
	bool reached = false;
	int ticks = 0;
	ctx.onGameThread([&] {
		// No tick at all when it is so already: braking a car that stands
		// would start it backwards.
		float forwardBefore = 0.0f;
		for (;;) {
			found = ctx.host.withLocalCar([&](const game::CarState& car) {
				const float forward = game::forwardSpeed(car);
				const bool throughRest = ticks > 0 && (forward > 0.0f) != (forwardBefore > 0.0f);
				reached = stopped ? game::length(car.velocity) < 1.0f || throughRest : car.onGround;
				forwardBefore = forward;
			});
			if (lap) {
				const game::LapState state = ctx.host.lapState();
				onTrack = state.onTrack;
				reached = state.laps >= laps;
			}
			if (!found || !onTrack) {
				return;
			}
			if (reached || ticks == most) {
				return;
			}
			ctx.host.tick(1);
			++ticks;
		}
	});
	if (!found) {
		throw ScriptError("sim_tick_until: there is no local car (sim_car spawn first)");
	}
	if (!onTrack) {
		throw ScriptError("sim_tick_until lap: the game is on the standard arena, which has no laps (sim_arena NAME first)");
	}
	if (!reached) {
		throw ExpectationFailed("sim_tick_until " + args[0] + (lap ? " " + args[1] : std::string()) + ": not so after "
			+ std::to_string(ticks) + " ticks");
	}
}

} // namespace

void checkInputArgs(const std::vector<std::string>& args) {
	(void)parseInput(args);
}

void addPhysicsCommands(CommandTable& table) {
	table.add("sim_physics", kPhysicsHelp, simPhysics);
	table.add("sim_input", kInputHelp, simInput);
	table.add("sim_tick_until", kTickUntilHelp, simTickUntil);
	table.add("sim_record", kRecordHelp, simRecord);
	table.atEnd(stopRecording);
}

} // namespace sim::app
