/*
 * Adds the track commands to a command table. sim_arena reads a track file, either a name looked
 * up as tracks/NAME.obj under the host root or a path ending in .obj, hands the parsed track to
 * the host on the game thread, then prints its triangle, gate and racing-line figures.
 * sim_autopilot starts or stops the host's autopilot on the game thread. Argument errors throw
 * ScriptError with the usage text before any game-thread work is done.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/game/VecMath.h"
#include "sim/game/track/TrackFile.h"
#include "sim/host/Host.h"

namespace sim::app {

namespace {

constexpr CommandHelp kArenaHelp{"standard | NAME | FILE.obj",
	"the arena the game is played on: the standard one, a track of the root's `tracks/` folder (NAME: letters, "
	"digits, `-`, `_`) or a track file; the cars stand at its spawn at rest, and the balls go (a track has no goals)",
	Runs::alsoOnConsole};
constexpr CommandHelp kAutopilotHelp{"on [SPEED] [boost] | off",
	"on a track, the autopilot drives the local car along the racing line, at SPEED (uu/s) or as fast as the line "
	"allows, boosting where it may when asked; off lets go of the car",
	Runs::alsoOnConsole};
// The usage text is built from the same help entries that addTrackCommands registers, so error
// messages and the help list show one argument form.
const std::string kArenaUsage = usageOf("sim_arena", kArenaHelp);
const std::string kAutopilotUsage = usageOf("sim_autopilot", kAutopilotHelp);

// A track of the root's tracks/ folder is named by letters, digits, '-' and
// '_' alone: a name never leads out of the folder.
bool isTrackName(const std::string& name) {
	// Only ASCII letters, digits, '-' and '_' pass, with at most 64 of them, so `..` or `a/b`
	// never form a path; `my_track-2` passes and the caller adds .obj.
	return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
	});
}

bool isObjFile(const std::string& arg) {
	// At least one character must come before the suffix, and the test is case-sensitive: `.obj`
	// alone and `OVAL.OBJ` are not files here. It is tested before the name rule.
	return arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".obj") == 0;
}

// Formats with the given printf format into a 48-byte buffer; the default rounds to a whole
// number, so 1234.6 prints as `1235`.
std::string number(double value, const char* format = "%.0f") {
	char text[48];
	std::snprintf(text, sizeof text, format, value);
	return text;
}

// Sums the straight segments between consecutive points; fewer than two points give 0. Example:
// (0,0,0), (3,4,0), (3,4,12) give 5 + 12 = 17. No segment from the last point back to the first is
// added.
double lineLength(const std::vector<game::Vec3>& line) {
	double total = 0.0;
	for (std::size_t i = 1; i < line.size(); ++i) {
		total += game::length(line[i] - line[i - 1]);
	}
	return total;
}

void simArena(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(kArenaUsage);
	}
	const std::string& what = args[0];
	if (what == "standard") {
		// The standard arena needs no file; the message prints after the game thread has switched.
		ctx.onGameThread([&] { ctx.host.driveOnStandardArena(); });
		ctx.host.print("sim_arena: the standard arena");
		return;
	}
	std::filesystem::path file;
	std::string name;
	if (isObjFile(what)) {
		// A .obj argument is a script path named by its stem, so `dir/oval.obj` is named `oval`.
		file = ctx.resolvePath(what);
		name = std::filesystem::path(what).stem().string();
	} else if (isTrackName(what)) {
		file = ctx.host.root() / "tracks" / (what + ".obj");
		name = what;
	} else {
		throw ScriptError("sim_arena: " + shownArg(what)
			+ " is neither a track of the root's tracks/ folder (letters, digits, - and _) nor a FILE.obj; "
			+ kArenaUsage);
	}
	game::Track track;
	try {
		track = game::readTrackFile(file);
	} catch (const Refused& e) {
		// A refused read fails the line with the reader's reason.
		throw ScriptError("sim_arena: " + std::string(e.what()));
	}
	// The figures are taken before the track is moved into the host, since the game-thread call
	// below consumes it.
	const std::size_t triangles = track.surface.indices.size() / 3;
	const std::size_t gates = track.gates.size();
	const double line = lineLength(track.line);
	const bool closed = track.lineClosed;
	const game::Vec3 spawn = track.spawn;
	ctx.onGameThread([&] { ctx.host.driveOnTrack(name, std::move(track)); });
	// A closed line shows "(closed)"; an open one shows "(open)" only when it has length, so a
	// track without a racing line gets neither tag.
	ctx.host.print("sim_arena: " + name + " (" + file.string() + "): " + std::to_string(triangles) + " triangles, "
		+ std::to_string(gates) + " gates, a racing line of " + number(line) + " uu"
		+ (closed ? " (closed)" : (line > 0.0 ? " (open)" : "")) + "; the cars at the spawn (" + number(spawn.x) + ", "
		+ number(spawn.y) + ", " + number(spawn.z) + ")");
}

void simAutopilot(ScriptContext& ctx, const std::vector<std::string>& args) {
	// Only `off` alone or `on` with at most two more words gets past this check.
	if (args.empty() || (args[0] != "on" && args[0] != "off") || (args[0] == "off" && args.size() != 1)
		|| args.size() > 3) {
		throw ScriptError(kAutopilotUsage);
	}
	if (args[0] == "off") {
		bool was = false;
		ctx.onGameThread([&] { was = ctx.host.stopAutopilot(); });
		ctx.host.print(was ? "sim_autopilot: off" : "sim_autopilot off: the autopilot was not driving");
		return;
	}
	game::Autopilot::Settings settings;
	// SPEED must come first: `on 500 boost` and `on boost` pass, while `on boost 500` and `on
	// boost boost` reach the usage error.
	for (std::size_t i = 1; i < args.size(); ++i) {
		if (args[i] == "boost" && !settings.boost) {
			settings.boost = true;
		} else if (i == 1) {
			const float speed = parseFloatArg(args[i], "sim_autopilot SPEED");
			// The negated range test also refuses NaN; 0 and negatives are refused, and 10000
			// itself is allowed.
			if (!(speed > 0.0f && speed <= 10000.0f)) {
				throw ScriptError("sim_autopilot: SPEED " + shownArg(args[i]) + " is outside 0 … 10000 uu/s");
			}
			settings.speed = speed;
		} else {
			throw ScriptError(kAutopilotUsage);
		}
	}
	bool onTrack = false, started = false, car = false;
	// All three facts are read in one game-thread call. A car id of 0 means there is no local car.
	// startAutopilot is tried only with a track and a car, so started being false after both are
	// true means the start itself failed.
	ctx.onGameThread([&] {
		onTrack = ctx.host.onTrack();
		car = ctx.host.localCarId() != 0;
		started = onTrack && car && ctx.host.startAutopilot(settings);
	});
	if (!onTrack) {
		throw ScriptError("sim_autopilot: the autopilot follows a track's racing line: sim_arena NAME first");
	}
	if (!car) {
		throw ScriptError("sim_autopilot: there is no local car (sim_car spawn first)");
	}
	if (!started) {
		throw ScriptError("sim_autopilot: the track has no racing line (an object named line)");
	}
	// An unset speed means full throttle.
	ctx.host.print("sim_autopilot: on, "
		+ (settings.speed ? "towards " + number(*settings.speed) + " uu/s" : std::string("full throttle"))
		+ " where the line allows" + (settings.boost ? ", boost on the straights" : "") + "; look-ahead "
		+ number(game::Autopilot::kLookAhead) + " uu or " + number(game::Autopilot::kLookAheadSeconds, "%.2f")
		+ " s of the speed");
}

} // namespace

void addTrackCommands(CommandTable& table) {
	table.add("sim_arena", kArenaHelp, simArena);
	table.add("sim_autopilot", kAutopilotHelp, simAutopilot);
}

} // namespace sim::app
