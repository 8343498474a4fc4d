#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "sim/trace/Trace.h"
#include "sim/workbench/CarRecording.h"
#include "sim/workbench/DriveFile.h"

namespace sim::app {

namespace {

void runCommand(ScriptContext& ctx, const std::string& name, const std::vector<std::string>& args) {
	const ScriptCommand* command = ctx.commands != nullptr ? ctx.commands->find(name) : nullptr;
	if (command == nullptr) {
		throw ScriptError("sim_replay: " + name + " is not available");
	}
	(*command)(ctx, args);
}

// Presses and releases keys, as sim_key does, so that held keys go from
// what they were to what the row holds.
void changeKeys(ScriptContext& ctx, const std::vector<std::string>& from, const std::vector<std::string>& to) {
	for (const std::string& key : from) {
		if (std::find(to.begin(), to.end(), key) == to.end()) {
			runCommand(ctx, "sim_key", {key, "0"});
		}
	}
	for (const std::string& key : to) {
		if (std::find(from.begin(), from.end(), key) == from.end()) {
			runCommand(ctx, "sim_key", {key, "1"});
		}
	}
}

std::vector<std::string> inputArgs(const DriveRow& row) {
	std::vector<std::string> args;
	for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
		args.push_back(kInputColumns[i]);
		args.push_back(row.inputs[i]);
	}
	return args;
}

// The first row is where the drive starts: the car is put in the state the
// row recorded at the end of its tick, holding what the row held. Every
// later row is one tick, its inputs and keys set first.
void simReplay(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError("usage: sim_replay FILE.csv | stop");
	}
	// A replay runs to its end before the script's next line, so there is
	// never one under way to stop here.
	if (args[0] == "stop") {
		ctx.onGameThread([&] {
			ctx.host.print("sim_replay stop: no replay is under way (a replay ends before the script's next line)");
		});
		return;
	}
	const std::string file = ctx.resolvePath(args[0]);
	// Read while it is written, a drive would be replayed cut, and be cut
	// again by the recording going on.
	std::string recorded, recordedForTheRun;
	ctx.onGameThread([&] {
		recorded = recording::file().string();
		recordedForTheRun = recording::file(recording::Channel::Run).string();
	});
	if (sameFile(file, recorded)) {
		throw ScriptError("sim_replay: " + args[0] + " is being recorded (sim_record stop ends that first)");
	}
	if (sameFile(file, recordedForTheRun)) {
		throw ScriptError("sim_replay: " + args[0] + " is being recorded for the whole run (--record): it is whole when the run ends");
	}
	if (sameFile(file, trace::Trace::get().file())) {
		throw ScriptError("sim_replay: " + args[0] + " is the trace of this run, not a drive");
	}
	const Drive drive = readDrive(file, args[0]);
	const std::vector<DriveRow>& rows = drive.rows;
	if (!drive.leftOut.empty()) {
		ctx.onGameThread([&] { ctx.host.print("sim_replay: " + drive.leftOut, true); });
	}

	bool found = false;
	std::string heldText;
	ctx.onGameThread([&] {
		found = ctx.host.withLocalCar([&](game::CarState& car) {
			const DriveRow& first = rows.front();
			car.location = first.location;
			car.velocity = first.velocity;
			car.angularVelocity = first.angularVelocity;
			car.pitch = first.pitch;
			car.yaw = first.yaw;
			car.roll = first.roll;
			if (first.orientation) {
				// The exact rotation the angles were read from.
				car.orientation = *first.orientation;
				car.shownRotation = {first.pitch, first.yaw, first.roll};
			} else {
				car.shownRotation.pitch = std::numeric_limits<float>::quiet_NaN();
			}
			if (first.boost) {
				car.boost = *first.boost;
			}
			car.onGround = first.onGround;
			car.pendingTorque = {};
			// Nothing under way from before the drive; the row's jump was held
			// in its tick, and a jump held on is not a new one.
			car.memory = {};
			car.memory.jumpWasHeld = first.inputs[6] == "1";
			ctx.host.heldKeyNames(heldText);
		});
	});
	if (!found) {
		throw ScriptError("sim_replay: there is no local car (sim_car spawn first)");
	}

	std::vector<std::string> held;
	for (std::size_t start = 0; start < heldText.size();) {
		const std::size_t end = std::min(heldText.find('+', start), heldText.size());
		held.push_back(heldText.substr(start, end - start));
		start = end + 1;
	}
	changeKeys(ctx, held, rows.front().keys);
	runCommand(ctx, "sim_input", inputArgs(rows.front()));
	for (std::size_t i = 1; i < rows.size(); ++i) {
		changeKeys(ctx, rows[i - 1].keys, rows[i].keys);
		runCommand(ctx, "sim_input", inputArgs(rows[i]));
		runCommand(ctx, "sim_tick", {"1"});
	}
	// The drive is over: nothing stays held.
	changeKeys(ctx, rows.back().keys, {});
	runCommand(ctx, "sim_input",
		{"throttle", "0", "steer", "0", "pitch", "0", "yaw", "0", "roll", "0", "boost", "0", "jump", "0", "handbrake",
			"0"});
}

} // namespace

void addReplayCommands(CommandTable& table) {
	table.add("sim_replay", simReplay);
}

} // namespace sim::app
