#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sim/app/GhostSource.h"
#include "sim/app/ScriptCommands.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"
#include "sim/render/GameView.h"
#include "sim/trace/Trace.h"
#include "sim/workbench/CarRecording.h"
#include "sim/workbench/DriveFile.h"
#include "sim/workbench/Ghost.h"
#include "sim/workbench/TickFeed.h"

namespace sim::app {

using workbench::Drive;
using workbench::DriveRow;
using workbench::Ghost;
using workbench::kInputColumns;
using workbench::readDrive;
using workbench::ShownGhost;

namespace {

constexpr CommandHelp kReplayHelp{"FILE.csv | stop",
	"drive the local car from a recorded drive, one row a tick; in a script the next line runs when it ends",
	Runs::alsoOnConsole};
constexpr CommandHelp kRaceHelp{"FILE.csv",
	"race a recorded drive: the local car put where it starts, in its state, and its ghost started with it",
	Runs::alsoOnConsole};
constexpr CommandHelp kGhostHelp{"FILE.csv | off",
	"show a see-through car following a recorded drive from this tick on (drawn only; the game never feels it)",
	Runs::alsoOnConsole};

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

// A drive being written, or the trace, is no drive to read back.
void checkNotWritten(ScriptContext& ctx, const std::string& command, const std::string& shown,
	const std::string& file) {
	// Read while it is written, a drive would be read cut.
	std::string recorded, recordedForTheRun;
	ctx.onGameThread([&] {
		recorded = recording::file().string();
		recordedForTheRun = recording::file(recording::Channel::Run).string();
	});
	if (sameFile(file, recorded)) {
		throw ScriptError(command + ": " + shown + " is being recorded (sim_record stop ends that first)");
	}
	if (sameFile(file, recordedForTheRun)) {
		throw ScriptError(command + ": " + shown + " is being recorded for the whole run (--record): it is whole when the run ends");
	}
	if (sameFile(file, trace::Trace::get().file())) {
		throw ScriptError(command + ": " + shown + " is the trace of this run, not a drive");
	}
}

// The ghost starts with the game tick the command runs at: row 0 now, row N
// N ticks later.
void simGhost(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_ghost", kGhostHelp));
	}
	if (ctx.ghost == nullptr) {
		throw ScriptError("sim_ghost: no frames are drawn here to show a ghost in");
	}
	ShownGhost& shown = *ctx.ghost;
	if (args[0] == "off") {
		ctx.onGameThread([&] {
			const bool was = shown.hide();
			ctx.host.print(was ? "sim_ghost: the ghost is gone" : "sim_ghost off: no ghost is shown");
		});
		return;
	}
	const std::string file = ctx.resolvePath(args[0]);
	checkNotWritten(ctx, "sim_ghost", args[0], file);
	Drive drive = readDrive(file, args[0], checkInputArgs);
	const std::size_t rows = drive.rows.size();
	ctx.onGameThread([&] {
		if (!drive.leftOut.empty()) {
			ctx.host.print("sim_ghost: " + drive.leftOut, true);
		}
		shown.show(std::make_shared<const Ghost>(std::move(drive.rows), ctx.host.tickCount()));
		ctx.host.print("sim_ghost: " + args[0] + ", " + std::to_string(rows) + " ticks");
	});
}

// The car in the state the row recorded at the end of its tick, holding
// what the row held: where a drive starts.
void putAtRow(game::CarState& car, const DriveRow& first) {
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
}

// A drive being replayed: the car is put where the first row left it, then
// every later row is one tick, its keys and inputs set before it.
class Replay {
public:
	Replay(ScriptContext& ctx, std::string shownName, Drive drive)
		: ctx_(ctx), shownName_(std::move(shownName)), drive_(std::move(drive)) {}

	// The first row is where the drive starts: the car is put in the state the
	// row recorded at the end of its tick, holding what the row held.
	void begin();
	// The keys and inputs of the next row, for the tick that follows; true
	// while there was one, false once the drive is over and nothing is held.
	bool step();
	// Lets go of what the drive holds, as its end does; for a replay stopped
	// before its end.
	void release();
	const Drive& drive() const { return drive_; }
	const std::string& shownName() const { return shownName_; }
	std::size_t ticks() const { return drive_.rows.size() - 1; }

private:
	ScriptContext ctx_;
	std::string shownName_;
	Drive drive_;
	std::size_t next_ = 1;
};

void Replay::begin() {
	const std::vector<DriveRow>& rows = drive_.rows;
	if (!drive_.leftOut.empty()) {
		ctx_.onGameThread([&] { ctx_.host.print("sim_replay: " + drive_.leftOut, true); });
	}
	bool found = false;
	std::string heldText;
	ctx_.onGameThread([&] {
		found = ctx_.host.withLocalCar([&](game::CarState& car) {
			putAtRow(car, rows.front());
			ctx_.host.heldKeyNames(heldText);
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
	changeKeys(ctx_, held, rows.front().keys);
	runCommand(ctx_, "sim_input", inputArgs(rows.front()));
}

bool Replay::step() {
	const std::vector<DriveRow>& rows = drive_.rows;
	if (next_ < rows.size()) {
		changeKeys(ctx_, rows[next_ - 1].keys, rows[next_].keys);
		runCommand(ctx_, "sim_input", inputArgs(rows[next_]));
		++next_;
		return true;
	}
	release();
	return false;
}

void Replay::release() {
	// The drive is over: nothing stays held.
	changeKeys(ctx_, drive_.rows[next_ - 1].keys, {});
	runCommand(ctx_, "sim_input",
		{"throttle", "0", "steer", "0", "pitch", "0", "yaw", "0", "roll", "0", "boost", "0", "jump", "0", "handbrake",
			"0"});
}

// The replay that goes with the window's ticks; game thread.
std::shared_ptr<Replay> liveReplay;

std::unique_ptr<Replay> readReplay(ScriptContext& ctx, const std::string& name) {
	const std::string file = ctx.resolvePath(name);
	checkNotWritten(ctx, "sim_replay", name, file);
	return std::make_unique<Replay>(ctx, name, readDrive(file, name, checkInputArgs));
}

void simReplay(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_replay", kReplayHelp));
	}
	// A replay runs to its end before the script's next line, so there is
	// never one under way to stop here.
	if (args[0] == "stop") {
		ctx.onGameThread([&] {
			ctx.host.print("sim_replay stop: no replay is under way (a replay ends before the script's next line)");
		});
		return;
	}
	const std::unique_ptr<Replay> replay = readReplay(ctx, args[0]);
	replay->begin();
	while (replay->step()) {
		runCommand(ctx, "sim_tick", {"1"});
	}
}

// Where the game ticks by itself the replay goes with its ticks, a row a
// tick, and says at its end whether the car came out where the drive did.
void simReplayLive(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_replay", kReplayHelp));
	}
	if (args[0] == "stop") {
		if (!tickfeed::active() || !liveReplay) {
			ctx.host.print("sim_replay stop: no replay is under way");
			return;
		}
		tickfeed::clear();
		liveReplay->release();
		liveReplay.reset();
		ctx.host.print("sim_replay: stopped");
		return;
	}
	std::shared_ptr<Replay> replay = readReplay(ctx, args[0]);
	if (!ctx.host.withLocalCar([](game::CarState&) {})) {
		throw ScriptError("sim_replay: there is no local car (sim_car spawn first)");
	}
	tickfeed::setProgress(tickfeed::Progress{std::filesystem::path(replay->shownName()).filename().string(), 0,
		replay->ticks()});
	ctx.host.print("sim_replay: " + replay->shownName() + ", " + std::to_string(replay->ticks()) + " ticks");
	// The command may run inside a tick (typed on the console, its work runs
	// with the tick's start): the drive begins before the next whole tick,
	// as a script's replay does, and never inside one.
	Host& host = ctx.host;
	liveReplay = replay;
	const std::string shownName = std::filesystem::path(replay->shownName()).filename().string();
	tickfeed::set([replay, &host, shownName, begun = false, done = std::size_t{0}]() mutable {
		try {
			if (!begun) {
				begun = true;
				replay->begin();
			}
			if (replay->step()) {
				tickfeed::setProgress(tickfeed::Progress{shownName, ++done, replay->ticks()});
				return true;
			}
		} catch (const Refused& e) {
			host.print(e.what(), true);
			return false;
		}
		const game::Vec3 recorded = replay->drive().rows.back().location;
		float off = -1.0f;
		host.withLocalCar([&](game::CarState& car) { off = game::length(car.location - recorded); });
		if (off < 0.0f) {
			host.print("sim_replay: " + replay->shownName() + " ended without the local car", true);
		} else if (off == 0.0f) {
			host.print("sim_replay: " + replay->shownName() + " replayed; the car ended where the drive did");
		} else {
			char text[64];
			std::snprintf(text, sizeof text, "%.3f", static_cast<double>(off));
			host.print("sim_replay: " + replay->shownName() + " replayed; the car ended " + text
				+ " uu from where the drive did");
		}
		return false;
	});
}

// Racing a drive: the local car where the drive starts, in its state, and
// the drive's ghost from this tick on, row 0 now as the car stands in it.
void simRace(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_race", kRaceHelp));
	}
	if (ctx.ghost == nullptr) {
		throw ScriptError("sim_race: no frames are drawn here to show the drive's ghost in");
	}
	const std::string file = ctx.resolvePath(args[0]);
	checkNotWritten(ctx, "sim_race", args[0], file);
	Drive drive = readDrive(file, args[0], checkInputArgs);
	const std::size_t rows = drive.rows.size();
	ShownGhost& shown = *ctx.ghost;
	bool found = false;
	ctx.onGameThread([&] {
		if (!drive.leftOut.empty()) {
			ctx.host.print("sim_race: " + drive.leftOut, true);
		}
		// A replay under way would drive the car away from the start.
		if (tickfeed::active() && liveReplay) {
			tickfeed::clear();
			liveReplay->release();
			liveReplay.reset();
		}
		found = ctx.host.withLocalCar([&](game::CarState& car) { putAtRow(car, drive.rows.front()); });
		if (!found) {
			return;
		}
		shown.show(std::make_shared<const Ghost>(std::move(drive.rows), ctx.host.tickCount()));
		ctx.host.print("sim_race: " + args[0] + ", " + std::to_string(rows) + " ticks: the car where it starts, its ghost away");
	});
	if (!found) {
		throw ScriptError("sim_race: there is no local car (sim_car spawn first)");
	}
}

} // namespace

render::GhostSource ghostSourceOf(const workbench::ShownGhost& ghost) {
	return [&ghost](long tick, std::vector<render::GameViewSnapshot::Ghost>& ghosts) {
		const std::shared_ptr<const Ghost> shown = ghost.get();
		if (!shown) {
			return;
		}
		const DriveRow& row = shown->at(tick);
		ghosts.push_back({row.location, {row.pitch, row.yaw, row.roll}, shown->trail(tick)});
	};
}

void addReplayCommands(CommandTable& table) {
	table.add("sim_replay", kReplayHelp, simReplay);
	table.add("sim_ghost", kGhostHelp, simGhost);
	table.add("sim_race", kRaceHelp, simRace);
}

void addLiveReplayCommands(CommandTable& table) {
	table.add("sim_replay", kReplayHelp, simReplayLive);
	table.add("sim_ghost", kGhostHelp, simGhost);
	table.add("sim_race", kRaceHelp, simRace);
}

} // namespace sim::app
