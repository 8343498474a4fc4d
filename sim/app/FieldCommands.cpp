// The sim_ commands for the game and its state: where the player is, the
// car, ticks, events, balls, keys, and reports of them.
#include <cctype>
#include <cstdio>
#include <optional>

#include <unistd.h>

#include "sim/app/ScriptCommands.h"
#include "sim/console/Binds.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"
#include "sim/text/ShownNumber.h"

namespace sim::app {

namespace {

// Each command's row of help, beside it: the reference's table, sim_help and
// --help are made from these.
constexpr CommandHelp kGameHelp{"freeplay | online | menu", "where the player is; a game starts with one ball",
	Runs::alsoOnConsole};
// Without a place, the command uses the default point by the centre described in simCar. The car's
// id is printed only for `add`.
constexpr CommandHelp kCarHelp{
	"spawn [X Y Z [PITCH YAW ROLL]] | add [X Y Z [PITCH YAW ROLL]] [team 0|1] | remove ID | despawn",
	"the local car (spawn: without a place, by the centre, clear of the ball, or on a track at its spawn), or "
	"another car (add: stepped by the game with no driver, of the other team (1) unless said, the local car being "
	"team 0; prints its id)",
	Runs::alsoOnConsole};
// A leading number is the car id, and each keyword's argument count is checked after that id is
// taken off.
constexpr CommandHelp kCarSetHelp{
	"[ID] velocity X Y Z | angular_velocity X Y Z | rotation PITCH YAW ROLL | location X Y Z | ground 0|1 | boost N | body NAME",
	"set the local car's state, or with ID that of the car with that id (the one sim_car add printed): spin in rad/s, "
	"boost 0 … 100, one of the game's bodies by name (`common`, `flat`, ...; a name it does not know lists them); "
	"`ground` lasts until the next tick's wheels",
	Runs::alsoOnConsole};
// Both forms refuse when the host has no game state, with the same wording as sim_car.
constexpr CommandHelp kBallHelp{"spawn | clear", "a ball at the centre, or none: only in a game", Runs::alsoOnConsole};
constexpr CommandHelp kBallSetHelp{"location X Y Z | velocity X Y Z | angular_velocity X Y Z",
	"put, push or spin the first ball", Runs::alsoOnConsole};
// Without Runs::alsoOnConsole, sim_help on the console neither lists nor describes this command.
constexpr CommandHelp kKeyHelp{"NAME 0|1",
	"hold or release a key or pad button (`E`, `Q`, `XboxTypeS_DPad_Up`, ...); pressing a bound key runs its bind"};
constexpr CommandHelp kEventHelp{"NAME", "raise a game event by its name", Runs::alsoOnConsole};
// Like sim_key, this command is not marked for the console, so the console's sim_help does not
// show it.
constexpr CommandHelp kTickHelp{"[N]", "N game ticks (one without N) at 120 a second"};
constexpr CommandHelp kEchoHelp{"TEXT", "print a line", Runs::alsoOnConsole};
constexpr CommandHelp kStatusHelp{"", "print the game, its cars and the ball", Runs::alsoOnConsole};

// Both bounds are inclusive. Out of range, the command throws its usage line from usageOf.
void needArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max, std::string_view name,
	const CommandHelp& help) {
	if (args.size() < min || args.size() > max) {
		throw ScriptError(usageOf(name, help));
	}
}

// The word is checked before anything is sent to the game thread, so an unknown word never reaches
// the host.
void simGame(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_game", kGameHelp);
	Place place;
	if (args[0] == "freeplay") {
		place = Place::Freeplay;
	} else if (args[0] == "online") {
		place = Place::Online;
	} else if (args[0] == "menu") {
		place = Place::Menu;
	} else {
		throw ScriptError("sim_game: \"" + args[0] + "\" is not freeplay, online or menu");
	}
	ctx.onGameThread([&] { ctx.host.setPlace(place); });
}

// An id of 0 or less is never found. The local car's id is matched first and despawns that car,
// and any other id goes through removeCar.
void simCarRemove(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 2, 2, "sim_car", kCarHelp);
	const int id = parseIntArg(args[1], "ID");
	bool found = false;
	ctx.onGameThread([&] {
		// id > 0 is tested before the cast, so a negative id cannot wrap to a large unsigned one.
		if (id > 0 && static_cast<std::uint32_t>(id) == ctx.host.localCarId()) {
			ctx.host.despawnLocalCar();
			found = true;
			return;
		}
		found = id > 0 && ctx.host.removeCar(static_cast<std::uint32_t>(id));
	});
	if (!found) {
		throw ScriptError("sim_car remove: there is no car " + args[1]);
	}
}

void simCar(ScriptContext& ctx, const std::vector<std::string>& args) {
	const auto usage = [] { return ScriptError(usageOf("sim_car", kCarHelp)); };
	if (args.empty()) {
		throw usage();
	}
	if (args[0] == "despawn") {
		needArgs(args, 1, 1, "sim_car", kCarHelp);
		ctx.onGameThread([&] { ctx.host.despawnLocalCar(); });
		return;
	}
	if (args[0] == "remove") {
		simCarRemove(ctx, args);
		return;
	}
	// Any first word other than spawn is taken as add, and the check against "add" below throws
	// usage for anything else.
	const bool local = args[0] == "spawn";
	// An added car is another player's: of the other team (1) unless said.
	std::size_t count = args.size();
	int team = local ? 0 : 1;
	// A `team N` pair is taken only for add, and only as the last two arguments. `add 100 0 17
	// team 0` leaves a count of 4.
	if (!local && count >= 3 && args[count - 2] == "team") {
		team = parseIntArg(args[count - 1], "team");
		if (team != 0 && team != 1) {
			throw ScriptError("sim_car add: team " + args[count - 1] + " is not 0 or 1");
		}
		count -= 2;
	}
	// The counts 1, 4 and 7 are the word alone, with X Y Z, and with X Y Z and a rotation. `spawn
	// 0 0 17 0` has a count of 5 and throws usage.
	if ((!local && args[0] != "add") || (count != 1 && count != 4 && count != 7)) {
		throw usage();
	}
	// Without a place: by the centre, clear of the ball; the local car on its
	// -x side facing +x, another car on the +x side facing it.
	game::Vec3 at{0, 0, 17};
	const bool placeGiven = count >= 4;
	// 32768 is half of a 65536-unit turn, so an added car without a place faces the other way.
	float pitch = 0, yaw = local || placeGiven ? 0.0f : 32768.0f, roll = 0;
	if (placeGiven) {
		// The numbers are parsed before the game thread runs, so a bad number throws here and
		// nothing is spawned.
		at = {parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
	}
	if (count == 7) {
		pitch = static_cast<float>(parseIntArg(args[4], "PITCH"));
		yaw = static_cast<float>(parseIntArg(args[5], "YAW"));
		roll = static_cast<float>(parseIntArg(args[6], "ROLL"));
	}
	bool inGame = true;
	std::uint32_t added = 0;
	ctx.onGameThread([&] {
		inGame = ctx.host.hasGameState();
		if (!inGame) {
			return;
		}
		if (!placeGiven) {
			// Only the default point is moved clear of the balls. A place the script gave is used
			// as is.
			at = ctx.host.withWorld([&](const game::Arena& arena) { return arena.clearOfBalls(at, yaw); });
		}
		if (local) {
			ctx.host.spawnLocalCar(at, pitch, yaw, roll);
			if (!placeGiven) {
				// On a track, where it starts.
				ctx.host.changeWorld([&](game::Arena& arena) {
					// This runs after spawnLocalCar, so on a track the course's spawn 0 overrides
					// the cleared point. On the standard arena course() is null and the car stays
					// there.
					game::CarState* car = ctx.host.localCar();
					if (arena.course() != nullptr && car != nullptr) {
						arena.course()->placeAtSpawn(*car, 0);
					}
				});
			}
			return;
		}
		// Another player's car: the game steps it, nobody drives it.
		added = ctx.host.addCar(at, pitch, yaw, roll, team);
	});
	// The error is thrown after the game thread returns, since it was recorded from inside the
	// lambda.
	if (!inGame) {
		throw ScriptError("sim_car " + args[0] + ": there is no game to spawn in (sim_game freeplay or online first)");
	}
	if (!local) {
		// The printed id is what sim_car_set ID and sim_car remove ID take.
		ctx.report(std::to_string(added) + "\n");
	}
}

// The body's index among the game's bodies, by name.
int bodyNamed(const std::string& name) {
	// Returns the index in kBodies order. An unknown name throws, listing every body.
	for (std::size_t i = 0; i < game::figures::kBodies.size(); ++i) {
		if (name == game::figures::kBodies[i].name) {
			return static_cast<int>(i);
		}
	}
	std::string names;
	for (const auto& body : game::figures::kBodies) {
		names += (names.empty() ? "" : ", ") + std::string(body.name);
	}
	throw ScriptError("sim_car_set body: no body named \"" + name + "\" (known: " + names + ")");
}

// Builds the change as a function off the game thread, so argument errors throw before anything is
// touched. It then applies the change on the game thread, to the car with that id or to the local
// car.
void simCarSet(ScriptContext& ctx, const std::vector<std::string>& given) {
	const auto usage = [] { return ScriptError(usageOf("sim_car_set", kCarSetHelp)); };
	// A leading number names the car; what follows is the same as for the local car.
	std::optional<std::uint32_t> id;
	std::vector<std::string> args = given;
	// Only an argument starting with a digit is taken as an id. "-1" is not, so it falls to the
	// keyword check and throws usage.
	if (!args.empty() && !args[0].empty() && std::isdigit(static_cast<unsigned char>(args[0][0]))) {
		const int n = parseIntArg(args[0], "ID");
		if (n < 1) {
			throw ScriptError("sim_car_set: there is no car " + args[0]);
		}
		id = static_cast<std::uint32_t>(n);
		// With the id removed, the argument counts checked below are the same as for the local
		// car: `2 boost 50` checks `boost 50`.
		args.erase(args.begin());
	}
	if (args.empty()) {
		throw usage();
	}
	const std::string& what = args[0];
	std::function<void(game::CarState&)> change;
	if (what == "velocity" || what == "location" || what == "angular_velocity") {
		needArgs(args, 4, 4, "sim_car_set", kCarSetHelp);
		const game::Vec3 v{parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
		if (what == "velocity") {
			change = [v](game::CarState& c) { c.velocity = v; };
		} else if (what == "angular_velocity") {
			change = [v](game::CarState& c) { c.angularVelocity = v; };
		} else {
			change = [v](game::CarState& c) { c.location = v; };
		}
	} else if (what == "rotation") {
		needArgs(args, 4, 4, "sim_car_set", kCarSetHelp);
		const int p = parseIntArg(args[1], "PITCH"), y = parseIntArg(args[2], "YAW"), r = parseIntArg(args[3], "ROLL");
		change = [p, y, r](game::CarState& c) {
			c.pitch = static_cast<float>(p);
			c.yaw = static_cast<float>(y);
			c.roll = static_cast<float>(r);
		};
	} else if (what == "ground") {
		needArgs(args, 2, 2, "sim_car_set", kCarSetHelp);
		const bool g = parseBoolArg(args[1], "ground");
		change = [g](game::CarState& c) { c.onGround = g; };
	} else if (what == "boost") {
		needArgs(args, 2, 2, "sim_car_set", kCarSetHelp);
		const float amount = parseFloatArg(args[1], "boost");
		// The upper bound is kBoostMax, which the help and the error both give as 100.
		if (amount < 0.0f || amount > game::figures::kBoostMax) {
			throw ScriptError("sim_car_set boost: " + args[1] + " is outside 0 … 100");
		}
		change = [amount](game::CarState& c) { c.boost = amount; };
	} else if (what == "body") {
		needArgs(args, 2, 2, "sim_car_set", kCarSetHelp);
		const int body = bodyNamed(args[1]);
		change = [body](game::CarState& c) { c.body = body; };
	} else {
		throw usage();
	}
	bool found = false;
	if (id) {
		ctx.onGameThread([&] {
			ctx.host.changeWorld([&](game::Arena& arena) {
				// A car that arena.car cannot find leaves found false, and the error quotes the id
				// as it was typed.
				if (game::CarState* car = arena.car(*id)) {
					change(*car);
					found = true;
				}
			});
		});
		if (!found) {
			throw ScriptError("sim_car_set: there is no car " + given[0]);
		}
		return;
	}
	// withLocalCar reports whether there was a local car to change.
	ctx.onGameThread([&] { found = ctx.host.withLocalCar(change); });
	if (!found) {
		throw ScriptError("sim_car_set: there is no local car (sim_car spawn first)");
	}
}

// About fourteen minutes of game time: runs this long show their progress.
constexpr int kTicksShowingProgress = 100000;

// At least 1 tick. At 120 ticks a second, kTicksShowingProgress is 100000 / 120, about 833
// seconds.
void simTick(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 0, 1, "sim_tick", kTickHelp);
	const int n = args.empty() ? 1 : parseIntArg(args[0], "N");
	if (n < 1) {
		throw ScriptError("sim_tick: N must be at least 1");
	}
	// Progress is shown only for a long run and only when stderr is a terminal, so logs and pipes
	// get no carriage-return lines.
	if (n < kTicksShowingProgress || !isatty(STDERR_FILENO)) {
		ctx.onGameThread([&] { ctx.host.tick(n); });
		return;
	}
	// A long run on a terminal tells how far it got, in steps of one per cent;
	// the ticks are the same as in one go.
	long done = 0;
	for (int percent = 1; percent <= 100; ++percent) {
		// The target is computed as a running share of n, so the steps add up to exactly n. With n
		// = 150000, percent 1 reaches 1500 and percent 100 reaches 150000.
		const long until = static_cast<long>(n) * percent / 100;
		const int step = static_cast<int>(until - done);
		if (step > 0) {
			ctx.onGameThread([&] { ctx.host.tick(step); });
		}
		done = until;
		// The leading \r rewrites the same terminal line each time.
		std::fprintf(stderr, "\rsim_tick: %ld of %d ticks (%d%%)", done, n, percent);
		std::fflush(stderr);
	}
	// Ends the progress line so that later output starts on a new one.
	std::fputc('\n', stderr);
}

void simEvent(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_event", kEventHelp);
	ctx.onGameThread([&] { ctx.host.raiseEvent(args[0]); });
}

// The word is checked before the game thread runs. On the game thread, the game state is checked
// before spawning or clearing.
void simBall(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_ball", kBallHelp);
	if (args[0] != "spawn" && args[0] != "clear") {
		throw ScriptError(usageOf("sim_ball", kBallHelp));
	}
	bool inGame = true;
	ctx.onGameThread([&] {
		inGame = ctx.host.hasGameState();
		if (!inGame) {
			return;
		}
		if (args[0] == "spawn") {
			ctx.host.spawnBall();
		} else {
			ctx.host.clearBalls();
		}
	});
	if (!inGame) {
		throw ScriptError("sim_ball: there is no game (sim_game freeplay or online first)");
	}
}

// Exactly four arguments: a keyword and X Y Z. withBall returns false when there is no ball to
// change.
void simBallSet(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 4, 4, "sim_ball_set", kBallSetHelp);
	if (args[0] != "location" && args[0] != "velocity" && args[0] != "angular_velocity") {
		throw ScriptError(usageOf("sim_ball_set", kBallSetHelp));
	}
	const game::Vec3 v{parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
	bool found = false;
	ctx.onGameThread([&] {
		found = ctx.host.withBall([&](game::BallState& ball) {
			if (args[0] == "location") {
				ball.location = v;
				ball.ticksUntilKickoff = 0; // put somewhere by hand: in play at once
			} else if (args[0] == "velocity") {
				ball.velocity = v;
			} else {
				ball.angularVelocity = v;
			}
		});
	});
	if (!found) {
		throw ScriptError("sim_ball_set: there is no ball (sim_ball spawn first)");
	}
}

void simKey(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 2, 2, "sim_key", kKeyHelp);
	// keyIndex returns 0 for a name the game does not know.
	if (Host::keyIndex(args[0]) == 0) {
		throw ScriptError("sim_key: the game knows no key named " + shownArg(args[0]));
	}
	const bool held = parseBoolArg(args[1], "sim_key");
	bool refused = false;
	ctx.onGameThread([&] {
		// A key going down runs its bind, as in the window.
		const bool wasHeld = ctx.host.isKeyHeld(Host::keyIndex(args[0]));
		ctx.host.setKey(args[0], held);
		if (held && !wasHeld) {
			refused = !ctx.host.binds().press(args[0]);
		}
	});
	if (refused) {
		throw ScriptError("sim_key " + args[0] + ": the line bound to the key was refused");
	}
}

// ---------------------------------------------------------------- reports

void simEcho(ScriptContext& ctx, const std::vector<std::string>& args) {
	// The arguments are joined with single spaces. With no arguments, an empty line is printed.
	std::string text;
	for (const auto& a : args) {
		text += (text.empty() ? "" : " ") + a;
	}
	ctx.report(text + "\n");
}

// What a person would look at: where the player is, the rules, the score,
// the cars and the balls.
void simStatus(ScriptContext& ctx, const std::vector<std::string>& args) {
	// The report is built on the game thread and handed to ctx.report only after that thread's
	// work returns.
	needArgs(args, 0, 0, "sim_status", kStatusHelp);
	std::string report;
	ctx.onGameThread([&] {
		auto& host = ctx.host;
		host.withWorld([&](const game::Arena& arena) {
			const auto& rules = arena.rules;
			const char* place = host.place() == Place::Menu ? "main menu"
				: host.place() == Place::Online             ? "online match"
															: "offline game";
			// One decimal, and never "-0.0".
			auto d1 = [](float v) { return shownNumber(static_cast<double>(v), 1); };
			// snprintf cuts off any line longer than the 512-byte buffer.
			char line[512];
			std::snprintf(line, sizeof line,
				"[tick %ld] %s; gravity %g, top speed %g, boost x%g, %zu ball(s), score %d - %d\n", host.tickCount(),
				place, static_cast<double>(rules.gravity), static_cast<double>(rules.maxSpeed),
				static_cast<double>(rules.boostModifier), arena.balls().size(), arena.score()[0], arena.score()[1]);
			report += line;
			bool anyCar = false;
			for (const game::CarState& car : arena.cars()) {
				anyCar = true;
				const auto& v = car.velocity;
				// The local car is printed as "car", and every other car as "car ID".
				const bool local = car.id == host.localCarId();
				std::snprintf(line, sizeof line,
					"  %s at (%.1f, %.1f, %.1f), velocity (%.1f, %.1f, %.1f), speed %.1f uu/s, %s, yaw %.0f, scale %g, max angular speed %g\n",
					local ? "car" : ("car " + std::to_string(car.id)).c_str(), d1(car.location.x), d1(car.location.y),
					d1(car.location.z), d1(v.x), d1(v.y), d1(v.z), d1(game::length(v)),
					car.onGround ? "on the ground" : "in the air", shownNumber(static_cast<double>(car.yaw), 0),
					static_cast<double>(car.scale), static_cast<double>(car.maxAngularSpeed));
				report += line;
			}
			// Printed when the arena has no cars at all, local or added.
			if (!anyCar) {
				report += "  no car\n";
			}
			// Only the first ball is reported, as in sim_expect's ball subjects.
			if (!arena.balls().empty()) {
				const game::BallState& ball = arena.balls().front();
				std::snprintf(line, sizeof line,
					"  ball at (%.1f, %.1f, %.1f), velocity (%.1f, %.1f, %.1f), speed %.1f uu/s\n", d1(ball.location.x),
					d1(ball.location.y), d1(ball.location.z), d1(ball.velocity.x), d1(ball.velocity.y),
					d1(ball.velocity.z), d1(game::length(ball.velocity)));
				report += line;
			}
		});
	});
	ctx.report(report);
}

} // namespace

// Adding a name that is already in the table replaces its command and help while keeping its row.
void addFieldCommands(CommandTable& table) {
	table.add("sim_game", kGameHelp, simGame);
	table.add("sim_car", kCarHelp, simCar);
	table.add("sim_car_set", kCarSetHelp, simCarSet);
	table.add("sim_ball", kBallHelp, simBall);
	table.add("sim_ball_set", kBallSetHelp, simBallSet);
	table.add("sim_key", kKeyHelp, simKey);
	table.add("sim_event", kEventHelp, simEvent);
	table.add("sim_tick", kTickHelp, simTick);
	table.add("sim_echo", kEchoHelp, simEcho);
	table.add("sim_status", kStatusHelp, simStatus);
}

} // namespace sim::app
