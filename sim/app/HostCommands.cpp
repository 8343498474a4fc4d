// The sim_ commands for the game and its state: where the player is, the
// car, ticks, events, balls, keys and expectations.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <unistd.h>

#include "../core/Binds.h"
#include "../core/Host.h"
#include "../core/ShownNumber.h"
#include "../game/VecMath.h"
#include "ScriptCommands.h"

namespace sim::app {

namespace {

// Both bounds are inclusive; commands call this before queuing any work, so a line with the wrong
// count changes nothing in the game.
void needArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max, const char* usage) {
	if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

// The word is mapped to a Place before the game thread is touched, so an unknown word is refused
// without side effects.
void simGame(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_game freeplay | online | menu");
	Place place;
	if (args[0] == "freeplay") place = Place::Freeplay;
	else if (args[0] == "online") place = Place::Online;
	else if (args[0] == "menu") place = Place::Menu;
	else throw ScriptError("sim_game: \"" + args[0] + "\" is not freeplay, online or menu");
	// Results written inside these lambdas are read right after the call in the commands below, so
	// they rely on onGameThread having run the work by the time it returns.
	ctx.onGameThread([&] { ctx.host.setPlace(place); });
}

// The local car is matched first and despawned through the host rather than removed from the
// arena; any other id is looked up and removed under the world mutex.
void simCarRemove(ScriptContext& ctx, const std::vector<std::string>& args, const char* usage) {
	needArgs(args, 2, 2, usage);
	const int id = parseIntArg(args[1], "ID");
	bool found = false;
	ctx.onGameThread([&] {
		// Testing id > 0 before the cast keeps a negative id from wrapping to a large unsigned
		// one; ids of 0 or below are never found.
		if (id > 0 && static_cast<std::uint32_t>(id) == ctx.host.localCarId()) {
			ctx.host.despawnLocalCar();
			found = true;
			return;
		}
		std::lock_guard lock(ctx.host.worldMutex());
		found = id > 0 && ctx.host.arena().car(static_cast<std::uint32_t>(id)) != nullptr;
		if (found) ctx.host.arena().removeCar(static_cast<std::uint32_t>(id));
	});
	if (!found) throw ScriptError("sim_car remove: there is no car " + args[1]);
}

void simCar(ScriptContext& ctx, const std::vector<std::string>& args) {
	const char* usage = "sim_car spawn [X Y Z [PITCH YAW ROLL]] | add [X Y Z [PITCH YAW ROLL]] | remove ID | despawn";
	if (args.empty()) throw ScriptError(std::string("usage: ") + usage);
	if (args[0] == "despawn") {
		needArgs(args, 1, 1, usage);
		ctx.onGameThread([&] { ctx.host.despawnLocalCar(); });
		return;
	}
	if (args[0] == "remove") {
		simCarRemove(ctx, args, usage);
		return;
	}
	// Only "spawn" makes the local car; "add" makes another one, and any other word fails the
	// usage check below.
	const bool local = args[0] == "spawn";
	// The 1, 4 and 7 counts are: no place, a place, or a place and a rotation.
	if ((!local && args[0] != "add") || (args.size() != 1 && args.size() != 4 && args.size() != 7))
		throw ScriptError(std::string("usage: ") + usage);
	// Without a place: by the centre, clear of the ball; the local car on its
	// -x side facing +x, another car on the +x side facing it.
	game::Vec3 at{0, 0, 17};
	const bool placeGiven = args.size() >= 4;
	// Without a place, "add" faces yaw 32768 and "spawn" yaw 0; with a place, yaw starts at 0 for
	// both and only the seven-argument form sets it. So "sim_car add" gets 32768 but "sim_car add
	// 0 0 17" gets 0.
	float pitch = 0, yaw = local || placeGiven ? 0.0f : 32768.0f, roll = 0;
	if (placeGiven) at = {parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
	if (args.size() == 7) {
		// Rotations are read as integers and stored as floats.
		pitch = static_cast<float>(parseIntArg(args[4], "PITCH"));
		yaw = static_cast<float>(parseIntArg(args[5], "YAW"));
		roll = static_cast<float>(parseIntArg(args[6], "ROLL"));
	}
	bool inGame = true;
	std::uint32_t added = 0;
	ctx.onGameThread([&] {
		// Checked on the game thread, inside the same work as the spawn, so the check and the
		// spawn see the same state.
		inGame = ctx.host.hasGameState();
		if (!inGame) return;
		if (!placeGiven) {
			std::lock_guard lock(ctx.host.worldMutex());
			// Only the default spot is moved away from the balls, using the yaw; a place given by
			// the script is used as it is.
			at = ctx.host.arena().clearOfBalls(at, yaw);
		}
		if (local) {
			ctx.host.spawnLocalCar(at, pitch, yaw, roll);
			return;
		}
		// Another player's car: the game steps it, nobody drives it.
		std::lock_guard lock(ctx.host.worldMutex());
		added = ctx.host.arena().addCar(at, pitch, yaw, roll).id;
	});
	if (!inGame) throw ScriptError("sim_car " + args[0] + ": there is no game to spawn in (sim_game freeplay or online first)");
	// Only "add" reports, one line with the new car's id, so a script can pass it to "sim_car
	// remove".
	if (!local) ctx.report(std::to_string(added) + "\n");
}

void simCarSet(ScriptContext& ctx, const std::vector<std::string>& args) {
	const char* usage = "sim_car_set velocity X Y Z | rotation PITCH YAW ROLL | location X Y Z | ground 0|1";
	if (args.empty()) throw ScriptError(std::string("usage: ") + usage);
	const std::string& what = args[0];
	// The change is built and its arguments parsed before the game thread runs, so a bad number
	// throws with the car untouched; the values are captured by copy.
	std::function<void(game::CarState&)> change;
	if (what == "velocity" || what == "location") {
		needArgs(args, 4, 4, usage);
		const game::Vec3 v{parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
		if (what == "velocity") change = [v](game::CarState& c) { c.velocity = v; };
		else change = [v](game::CarState& c) { c.location = v; };
	} else if (what == "rotation") {
		needArgs(args, 4, 4, usage);
		const int p = parseIntArg(args[1], "PITCH"), y = parseIntArg(args[2], "YAW"), r = parseIntArg(args[3], "ROLL");
		change = [p, y, r](game::CarState& c) {
			c.pitch = static_cast<float>(p);
			c.yaw = static_cast<float>(y);
			c.roll = static_cast<float>(r);
		};
	} else if (what == "ground") {
		needArgs(args, 2, 2, usage);
		const bool g = parseBoolArg(args[1], "ground");
		change = [g](game::CarState& c) { c.onGround = g; };
	} else {
		throw ScriptError(std::string("usage: ") + usage);
	}
	bool found = false;
	// Applied under the world mutex to the local car only; other cars cannot be changed here.
	ctx.onGameThread([&] {
		std::lock_guard lock(ctx.host.worldMutex());
		if (auto* car = ctx.host.localCar()) {
			change(*car);
			found = true;
		}
	});
	if (!found) throw ScriptError("sim_car_set: there is no local car (sim_car spawn first)");
}

// About fourteen minutes of game time: runs this long show their progress.
constexpr int kTicksShowingProgress = 100000;

void simTick(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 0, 1, "sim_tick [N]");
	const int n = args.empty() ? 1 : parseIntArg(args[0], "N");
	if (n < 1) throw ScriptError("sim_tick: N must be at least 1");
	// Short runs, and any run whose stderr is not a terminal, tick in one call with no progress
	// line.
	if (n < kTicksShowingProgress || !isatty(STDERR_FILENO)) {
		ctx.onGameThread([&] { ctx.host.tick(n); });
		return;
	}
	// A long run on a terminal tells how far it got, in steps of one per cent;
	// the ticks are the same as in one go.
	long done = 0;
	for (int percent = 1; percent <= 100; ++percent) {
		// Each step is the gap between cumulative targets, so the steps add up to exactly n. For n
		// = 100050: percent 1 gives until 1000 and step 1000; percent 100 gives until 100050. The
		// product is computed as long to keep n * 100 from overflowing int.
		const long until = static_cast<long>(n) * percent / 100;
		const int step = static_cast<int>(until - done);
		if (step > 0) ctx.onGameThread([&] { ctx.host.tick(step); });
		done = until;
		// The leading \r rewrites the same terminal line each time.
		std::fprintf(stderr, "\rsim_tick: %ld of %d ticks (%d%%)", done, n, percent);
		std::fflush(stderr);
	}
	// Ends the progress line so later output starts on a fresh line.
	std::fputc('\n', stderr);
}

void simEvent(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_event NAME");
	// The name is passed on unchecked; whether it means anything is left to the host.
	ctx.onGameThread([&] { ctx.host.raiseEvent(args[0]); });
}

void simBall(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_ball spawn | clear");
	// The word is checked before the game thread, so a wrong word never reaches the host.
	if (args[0] != "spawn" && args[0] != "clear") throw ScriptError("usage: sim_ball spawn | clear");
	bool inGame = true;
	ctx.onGameThread([&] {
		inGame = ctx.host.hasGameState();
		if (!inGame) return;
		if (args[0] == "spawn") ctx.host.spawnBall();
		else ctx.host.clearBalls();
	});
	if (!inGame) throw ScriptError("sim_ball: there is no game (sim_game freeplay or online first)");
}

void simBallSet(ScriptContext& ctx, const std::vector<std::string>& args) {
	const char* usage = "sim_ball_set location X Y Z | velocity X Y Z";
	needArgs(args, 4, 4, usage);
	if (args[0] != "location" && args[0] != "velocity") throw ScriptError(std::string("usage: ") + usage);
	const game::Vec3 v{parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
	bool found = false;
	ctx.onGameThread([&] {
		std::lock_guard lock(ctx.host.worldMutex());
		auto& balls = ctx.host.arena().balls();
		// Only the first ball is changed; with no ball, found stays false and the command fails.
		if (balls.empty()) return;
		found = true;
		game::BallState& ball = balls.front();
		if (args[0] == "location") {
			ball.location = v;
			ball.ticksUntilKickoff = 0; // put somewhere by hand: in play at once
		} else {
			ball.velocity = v;
		}
	});
	if (!found) throw ScriptError("sim_ball_set: there is no ball (sim_ball spawn first)");
}

void simKey(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 2, 2, "sim_key NAME 0|1");
	// An index of 0 is taken as an unknown name and refused before any key changes.
	if (Host::keyIndex(args[0]) == 0) throw ScriptError("sim_key: the game knows no key named \"" + args[0] + "\"");
	const bool held = parseBoolArg(args[1], "sim_key");
	bool refused = false;
	ctx.onGameThread([&] {
		// A key going down runs its bind, as in the window.
		const bool wasHeld = ctx.host.isKeyHeld(Host::keyIndex(args[0]));
		ctx.host.setKey(args[0], held);
		if (held && !wasHeld) refused = !ctx.host.binds().press(args[0]);
	});
	// The key stays set even when its bind is refused; only the script is told.
	if (refused) throw ScriptError("sim_key " + args[0] + ": the line bound to the key was refused");
}

// ---------------------------------------------------------------- sim_expect

bool compare(double actual, const std::string& op, double expected, double tolerance) {
	if (op == "==") return actual == expected;
	if (op == "!=") return actual != expected;
	if (op == "<") return actual < expected;
	if (op == "<=") return actual <= expected;
	if (op == ">") return actual > expected;
	if (op == ">=") return actual >= expected;
	if (op == "~") return std::fabs(actual - expected) <= tolerance;
	throw ScriptError("sim_expect: \"" + op + "\" is not one of == != < <= > >= ~");
}

// %.9g gives enough significant digits for a float value to read back unchanged.
std::string numberText(double v) {
	char buf[64];
	std::snprintf(buf, sizeof buf, "%.9g", v);
	return buf;
}

// A number about the game, or nothing when the subject is unknown.
std::optional<double> measure(Host& host, const std::string& subject, bool& known) {
	known = true;
	std::lock_guard lock(host.worldMutex());
	const auto& rules = host.arena().rules;
	if (subject == "balls") return static_cast<double>(host.arena().balls().size());
	if (subject == "gravity") return rules.gravity;
	if (subject == "maxspeed") return rules.maxSpeed;
	if (subject == "boostmodifier") return rules.boostModifier;
	if (subject == "refused") return host.refusedValueCount();
	if (subject == "car") return host.localCar() ? 1.0 : 0.0;
	if (subject == "cars") return static_cast<double>(host.arena().cars().size());
	if (subject == "score.0" || subject == "score.1") return host.arena().score()[subject == "score.0" ? 0 : 1];
	// Every ball.* subject is checked against its list before the ball is read, so the final bv.z
	// return is reached only for ball.velocity.z.
	if (subject.rfind("ball.", 0) == 0) {
		static const char* ballSubjects[] = {"ball.speed", "ball.location.x", "ball.location.y", "ball.location.z",
			"ball.velocity.x", "ball.velocity.y", "ball.velocity.z"};
		if (std::none_of(std::begin(ballSubjects), std::end(ballSubjects), [&](const char* s) { return subject == s; })) {
			known = false;
			return std::nullopt;
		}
		// Ball subjects read the first ball only.
		if (host.arena().balls().empty()) return std::nullopt;
		const game::BallState& ball = host.arena().balls().front();
		const auto& bv = ball.velocity;
		if (subject == "ball.speed") return std::sqrt(bv.x * bv.x + bv.y * bv.y + bv.z * bv.z);
		if (subject == "ball.location.x") return ball.location.x;
		if (subject == "ball.location.y") return ball.location.y;
		if (subject == "ball.location.z") return ball.location.z;
		if (subject == "ball.velocity.x") return bv.x;
		if (subject == "ball.velocity.y") return bv.y;
		return bv.z;
	}
	const game::CarState* car = host.localCar();
	static const char* carSubjects[] = {"speed", "forward_speed", "velocity.x", "velocity.y", "velocity.z", "location.x",
		"location.y", "location.z", "ground", "scale", "max_angular_speed", "pitch", "yaw", "roll", "spawns",
		"angular.z"};
	bool carSubject = false;
	// Any name not in this list is unknown, so the final angularVelocity.z return is reached only
	// for angular.z.
	for (const char* s : carSubjects) carSubject = carSubject || subject == s;
	if (!carSubject) {
		known = false;
		return std::nullopt;
	}
	if (!car) return std::nullopt;
	const auto& v = car->velocity;
	if (subject == "speed") return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
	if (subject == "forward_speed") return game::forwardSpeed(*car);
	if (subject == "velocity.x") return v.x;
	if (subject == "velocity.y") return v.y;
	if (subject == "velocity.z") return v.z;
	if (subject == "location.x") return car->location.x;
	if (subject == "location.y") return car->location.y;
	if (subject == "location.z") return car->location.z;
	if (subject == "ground") return car->onGround ? 1.0 : 0.0;
	if (subject == "scale") return car->scale;
	if (subject == "max_angular_speed") return car->maxAngularSpeed;
	// Angles are rounded to whole numbers so an == expectation can match them.
	if (subject == "pitch") return std::round(car->pitch);
	if (subject == "yaw") return std::round(car->yaw);
	if (subject == "roll") return std::round(car->roll);
	if (subject == "spawns") return car->spawnCount;
	return car->angularVelocity.z;
}

// Strings must match exactly. A numeric argument is compared as float when the whole expected text
// parses as a number, so a recorded 3 matches "3.0" and a double 0.1 matches "0.1". Anything else,
// such as true or null, is compared with its JSON text.
bool argMatches(const nlohmann::json& actual, const std::string& expected) {
	if (actual.is_string()) return actual.get<std::string>() == expected;
	if (actual.is_number_float() || actual.is_number_integer()) {
		char* end = nullptr;
		const double e = std::strtod(expected.c_str(), &end);
		if (end == expected.c_str() + expected.size() && !expected.empty())
			return static_cast<float>(actual.get<double>()) == static_cast<float>(e);
	}
	return actual.dump() == expected;
}

// Plug-in calls seen since the last call expectation.
std::vector<nlohmann::json> takeCalls() {
	std::vector<nlohmann::json> calls;
	for (const auto& line : trace::Trace::get().takeCaptured()) calls.push_back(nlohmann::json::parse(line));
	return calls;
}

// The given ARGs must match the call's first arguments in order; a call with more arguments still
// matches, and one with fewer does not. Because takeCalls drains the capture, two call
// expectations in a row for the same call make the second one fail.
void expectCall(const std::vector<std::string>& args, bool wanted) {
	if (args.size() < 2) throw ScriptError("usage: sim_expect call|nocall NAME [ARG...]");
	const std::string& name = args[1];
	int count = 0;
	for (const auto& c : takeCalls()) {
		if (c.value("call", "") != name) continue;
		const auto& a = c["args"];
		bool match = true;
		for (std::size_t i = 2; i < args.size() && match; ++i)
			match = i - 2 < a.size() && argMatches(a[i - 2], args[i]);
		if (match) ++count;
	}
	std::string described = name;
	for (std::size_t i = 2; i < args.size(); ++i) described += " " + args[i];
	if (wanted && count == 0) throw ExpectationFailed("expected a call " + described + " since the last call expectation; there was none");
	if (!wanted && count > 0) throw ExpectationFailed("expected no call " + described + "; there were " + std::to_string(count));
}

void simExpect(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.empty()) throw ScriptError("usage: sim_expect SUBJECT [OP] VALUE [TOLERANCE] | var NAME [OP] VALUE | call|nocall NAME [ARG...]");
	if (args[0] == "call" || args[0] == "nocall") {
		ctx.onGameThread([] {}); // everything handed to the threads so far is done
		expectCall(args, args[0] == "call");
		return;
	}
	// The variable's value is fetched as text on the game thread, then compared outside it.
	if (args[0] == "var") {
		if (args.size() != 3 && args.size() != 4) throw ScriptError("usage: sim_expect var NAME [OP] VALUE");
		std::string text;
		bool exists = false;
		ctx.onGameThread([&] {
			if (auto* v = ctx.host.variables().find(args[1])) {
				exists = true;
				text = ctx.host.variables().value(*v);
			}
		});
		if (!exists) throw ScriptError("sim_expect var: no variable named " + args[1]);
		const std::string op = args.size() == 4 ? args[2] : "==";
		const std::string& expected = args.back();
		char* e1 = nullptr;
		char* e2 = nullptr;
		const double a = std::strtod(text.c_str(), &e1);
		const double b = std::strtod(expected.c_str(), &e2);
		// The comparison is numeric only when both texts parse to their end, so "1.0" equals "1"
		// but "12abc" is compared as text.
		const bool numeric = !text.empty() && !expected.empty() && *e1 == '\0' && *e2 == '\0';
		// For text, operators other than == and != give false, but the next line throws a
		// ScriptError first. A wrong operator on text is therefore reported as a script error, not
		// a failed expectation.
		const bool held = numeric ? compare(a, op, b, 0.0) : (op == "==" ? text == expected : op == "!=" ? text != expected : false);
		if (!numeric && op != "==" && op != "!=") throw ScriptError("sim_expect var: " + args[1] + " holds text; use == or !=");
		if (!held) throw ExpectationFailed(args[1] + " is \"" + text + "\", expected " + op + " " + expected);
		return;
	}
	// SUBJECT [OP] VALUE [TOLERANCE]
	std::string op = "==";
	std::string expectedText;
	double tolerance = 0.0;
	// Two arguments mean == with no tolerance; three give an operator; four give an operator and a
	// tolerance. The ~ operator requires the fourth argument, and any other operator refuses it.
	if (args.size() == 2) {
		expectedText = args[1];
	} else if (args.size() == 3 || args.size() == 4) {
		op = args[1];
		expectedText = args[2];
		if (args.size() == 4) tolerance = parseFloatArg(args[3], "TOLERANCE");
		if ((op == "~") != (args.size() == 4)) throw ScriptError("sim_expect: ~ takes a tolerance, and only ~ does");
	} else {
		throw ScriptError("usage: sim_expect SUBJECT [OP] VALUE [TOLERANCE]");
	}
	// "inf" is taken by name before parseFloatArg sees it.
	const double expected = expectedText == "inf" ? std::numeric_limits<double>::infinity() : parseFloatArg(expectedText, "VALUE");
	bool known = true;
	std::optional<double> actual;
	ctx.onGameThread([&] { actual = measure(ctx.host, args[0], known); });
	if (!known) throw ScriptError("sim_expect: unknown subject \"" + args[0] + "\"");
	// A known subject with nothing to measure names what is missing by the subject's prefix.
	if (!actual)
		throw ScriptError("sim_expect " + args[0] + ": there is no " + (args[0].rfind("ball.", 0) == 0 ? std::string("ball") : std::string("local car")) +
			" to measure");
	if (!compare(*actual, op, expected, tolerance))
		throw ExpectationFailed("expected " + args[0] + " " + op + " " + expectedText + (op == "~" ? " (+/- " + args[3] + ")" : "") + ", got " + numberText(*actual));
}

// ---------------------------------------------------------------- reports

void simEcho(ScriptContext& ctx, const std::vector<std::string>& args) {
	std::string text;
	// Words are joined with single spaces; with no words the report is a bare newline, and an
	// empty first word leaves no space before the second.
	for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
	ctx.report(text + "\n");
}

// What a person would look at: where the player is, the rules, the score,
// the cars and the balls.
void simStatus(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 0, 0, "sim_status");
	std::string report;
	ctx.onGameThread([&] {
		auto& host = ctx.host;
		std::lock_guard lock(host.worldMutex());
		const auto& arena = host.arena();
		const auto& rules = arena.rules;
		// Any place other than Menu or Online is shown as an offline game.
		const char* place = host.place() == Place::Menu ? "main menu" : host.place() == Place::Online ? "online match" : "offline game";
		// One decimal, and never "-0.0".
		auto d1 = [](float v) { return shownNumber(static_cast<double>(v), 1); };
		char line[512];
		std::snprintf(line, sizeof line, "[tick %ld] %s; gravity %g, top speed %g, boost x%g, %zu ball(s), score %d - %d\n",
			host.tickCount(), place, static_cast<double>(rules.gravity), static_cast<double>(rules.maxSpeed),
			static_cast<double>(rules.boostModifier), arena.balls().size(), arena.score()[0], arena.score()[1]);
		report += line;
		bool anyCar = false;
		for (const game::CarState& car : arena.cars()) {
			anyCar = true;
			const auto& v = car.velocity;
			// The local car is shown as "car" with no id, every other car with its id; the
			// temporary string behind c_str() lasts until snprintf returns.
			const bool local = car.id == host.localCarId();
			std::snprintf(line, sizeof line,
				"  %s at (%.1f, %.1f, %.1f), velocity (%.1f, %.1f, %.1f), speed %.1f uu/s, %s, yaw %.0f, scale %g, max angular speed %g\n",
				local ? "car" : ("car " + std::to_string(car.id)).c_str(), d1(car.location.x), d1(car.location.y),
				d1(car.location.z), d1(v.x), d1(v.y), d1(v.z), d1(game::length(v)), car.onGround ? "on the ground" : "in the air",
				shownNumber(static_cast<double>(car.yaw), 0), static_cast<double>(car.scale),
				static_cast<double>(car.maxAngularSpeed));
			report += line;
		}
		// The ball line below is written only when a ball exists, and then for the first ball
		// only.
		if (!anyCar) report += "  no car\n";
		if (!arena.balls().empty()) {
			const game::BallState& ball = arena.balls().front();
			std::snprintf(line, sizeof line, "  ball at (%.1f, %.1f, %.1f), velocity (%.1f, %.1f, %.1f), speed %.1f uu/s\n",
				d1(ball.location.x), d1(ball.location.y), d1(ball.location.z), d1(ball.velocity.x), d1(ball.velocity.y),
				d1(ball.velocity.z), d1(game::length(ball.velocity)));
			report += line;
		}
	});
	ctx.report(report);
}

} // namespace

// Registers each sim_ command of this file by name; later commands of the same name are left to
// CommandTable::add.
void addHostCommands(CommandTable& table) {
	table.add("sim_echo", simEcho);
	table.add("sim_status", simStatus);
	table.add("sim_game", simGame);
	table.add("sim_car", simCar);
	table.add("sim_car_set", simCarSet);
	table.add("sim_tick", simTick);
	table.add("sim_event", simEvent);
	table.add("sim_ball", simBall);
	table.add("sim_ball_set", simBallSet);
	table.add("sim_key", simKey);
	table.add("sim_expect", simExpect);
}

} // namespace sim::app
