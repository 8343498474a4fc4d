// The sim_ commands for the game and its state: where the player is, the
// car, ticks, events, balls, keys and expectations.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

#include <unistd.h>

#include "../core/Binds.h"
#include "../core/Host.h"
#include "ScriptCommands.h"

namespace sim::app {

namespace {

void needArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max, const char* usage) {
	if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

void simGame(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_game freeplay | online | menu");
	Place place;
	if (args[0] == "freeplay") place = Place::Freeplay;
	else if (args[0] == "online") place = Place::Online;
	else if (args[0] == "menu") place = Place::Menu;
	else throw ScriptError("sim_game: \"" + args[0] + "\" is not freeplay, online or menu");
	ctx.onGameThread([&] { ctx.host.setPlace(place); });
}

void simCar(ScriptContext& ctx, const std::vector<std::string>& args) {
	const char* usage = "sim_car spawn [X Y Z [PITCH YAW ROLL]] | despawn";
	if (args.empty()) throw ScriptError(std::string("usage: ") + usage);
	if (args[0] == "despawn") {
		needArgs(args, 1, 1, usage);
		ctx.onGameThread([&] { ctx.host.despawnLocalCar(); });
		return;
	}
	if (args[0] != "spawn" || (args.size() != 1 && args.size() != 4 && args.size() != 7)) throw ScriptError(std::string("usage: ") + usage);
	game::Vec3 at{0, 0, 17};
	float pitch = 0, yaw = 0, roll = 0;
	if (args.size() >= 4) at = {parseFloatArg(args[1], "X"), parseFloatArg(args[2], "Y"), parseFloatArg(args[3], "Z")};
	if (args.size() == 7) {
		pitch = static_cast<float>(parseIntArg(args[4], "PITCH"));
		yaw = static_cast<float>(parseIntArg(args[5], "YAW"));
		roll = static_cast<float>(parseIntArg(args[6], "ROLL"));
	}
	bool inGame = true;
	ctx.onGameThread([&] {
		inGame = ctx.host.hasGameState();
		if (inGame) ctx.host.spawnLocalCar(at, pitch, yaw, roll);
	});
	if (!inGame) throw ScriptError("sim_car spawn: there is no game to spawn in (sim_game freeplay or online first)");
}

void simCarSet(ScriptContext& ctx, const std::vector<std::string>& args) {
	const char* usage = "sim_car_set velocity X Y Z | rotation PITCH YAW ROLL | location X Y Z | ground 0|1";
	if (args.empty()) throw ScriptError(std::string("usage: ") + usage);
	const std::string& what = args[0];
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
	if (n < kTicksShowingProgress || !isatty(STDERR_FILENO)) {
		ctx.onGameThread([&] { ctx.host.tick(n); });
		return;
	}
	// A long run on a terminal tells how far it got, in steps of one per cent;
	// the ticks are the same as in one go.
	long done = 0;
	for (int percent = 1; percent <= 100; ++percent) {
		const long until = static_cast<long>(n) * percent / 100;
		const int step = static_cast<int>(until - done);
		if (step > 0) ctx.onGameThread([&] { ctx.host.tick(step); });
		done = until;
		std::fprintf(stderr, "\rsim_tick: %ld of %d ticks (%d%%)", done, n, percent);
		std::fflush(stderr);
	}
	std::fputc('\n', stderr);
}

void simEvent(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_event NAME");
	ctx.onGameThread([&] { ctx.host.raiseEvent(args[0]); });
}

void simBall(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 1, 1, "sim_ball spawn | clear");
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

void simKey(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 2, 2, "sim_key NAME 0|1");
	if (Host::keyIndex(args[0]) == 0) throw ScriptError("sim_key: the game knows no key named \"" + args[0] + "\"");
	const bool held = parseBoolArg(args[1], "sim_key");
	bool refused = false;
	ctx.onGameThread([&] {
		// A key going down runs its bind, as in the window.
		const bool wasHeld = ctx.host.isKeyHeld(Host::keyIndex(args[0]));
		ctx.host.setKey(args[0], held);
		if (held && !wasHeld) refused = !ctx.host.binds().press(args[0]);
	});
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
	const game::CarState* car = host.localCar();
	static const char* carSubjects[] = {"speed", "forward_speed", "velocity.x", "velocity.y", "velocity.z", "location.x",
		"location.y", "location.z", "ground", "scale", "max_angular_speed", "pitch", "yaw", "roll", "spawns",
		"angular.z"};
	bool carSubject = false;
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
	if (subject == "pitch") return std::round(car->pitch);
	if (subject == "yaw") return std::round(car->yaw);
	if (subject == "roll") return std::round(car->roll);
	if (subject == "spawns") return car->spawnCount;
	return car->angularVelocity.z;
}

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
		const bool numeric = !text.empty() && !expected.empty() && *e1 == '\0' && *e2 == '\0';
		const bool held = numeric ? compare(a, op, b, 0.0) : (op == "==" ? text == expected : op == "!=" ? text != expected : false);
		if (!numeric && op != "==" && op != "!=") throw ScriptError("sim_expect var: " + args[1] + " holds text; use == or !=");
		if (!held) throw ExpectationFailed(args[1] + " is \"" + text + "\", expected " + op + " " + expected);
		return;
	}
	// SUBJECT [OP] VALUE [TOLERANCE]
	std::string op = "==";
	std::string expectedText;
	double tolerance = 0.0;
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
	const double expected = expectedText == "inf" ? std::numeric_limits<double>::infinity() : parseFloatArg(expectedText, "VALUE");
	bool known = true;
	std::optional<double> actual;
	ctx.onGameThread([&] { actual = measure(ctx.host, args[0], known); });
	if (!known) throw ScriptError("sim_expect: unknown subject \"" + args[0] + "\"");
	if (!actual) throw ScriptError("sim_expect " + args[0] + ": there is no local car to measure (sim_car spawn first)");
	if (!compare(*actual, op, expected, tolerance))
		throw ExpectationFailed("expected " + args[0] + " " + op + " " + expectedText + (op == "~" ? " (+/- " + args[3] + ")" : "") + ", got " + numberText(*actual));
}

// ---------------------------------------------------------------- reports

void simEcho(ScriptContext&, const std::vector<std::string>& args) {
	std::string text;
	for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
	std::printf("%s\n", text.c_str());
	std::fflush(stdout);
}

// What a person would look at: where the player is, the car, the rules, the balls.
void simStatus(ScriptContext& ctx, const std::vector<std::string>& args) {
	needArgs(args, 0, 0, "sim_status");
	std::string report;
	ctx.onGameThread([&] {
		auto& host = ctx.host;
		std::lock_guard lock(host.worldMutex());
		const auto& rules = host.arena().rules;
		const char* place = host.place() == Place::Menu ? "main menu" : host.place() == Place::Online ? "online match" : "offline game";
		char line[512];
		std::snprintf(line, sizeof line, "[tick %ld] %s; gravity %g, top speed %g, boost x%g, %zu ball(s)\n", host.tickCount(), place,
			static_cast<double>(rules.gravity), static_cast<double>(rules.maxSpeed), static_cast<double>(rules.boostModifier),
			host.arena().balls().size());
		report += line;
		if (const auto* car = host.localCar()) {
			const auto& v = car->velocity;
			std::snprintf(line, sizeof line,
				"  car at (%.1f, %.1f, %.1f), velocity (%.1f, %.1f, %.1f), speed %.1f uu/s, %s, yaw %.0f, scale %g, max angular speed %g\n",
				static_cast<double>(car->location.x), static_cast<double>(car->location.y), static_cast<double>(car->location.z),
				static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z),
				std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)), car->onGround ? "on the ground" : "in the air",
				static_cast<double>(car->yaw), static_cast<double>(car->scale), static_cast<double>(car->maxAngularSpeed));
			report += line;
		} else {
			report += "  no car\n";
		}
	});
	std::printf("%s", report.c_str());
	std::fflush(stdout);
}

} // namespace

void addHostCommands(CommandTable& table) {
	table.add("sim_echo", simEcho);
	table.add("sim_status", simStatus);
	table.add("sim_game", simGame);
	table.add("sim_car", simCar);
	table.add("sim_car_set", simCarSet);
	table.add("sim_tick", simTick);
	table.add("sim_event", simEvent);
	table.add("sim_ball", simBall);
	table.add("sim_key", simKey);
	table.add("sim_expect", simExpect);
}

} // namespace sim::app
