// sim_expect: expectations on the game, a console variable or the plug-in's
// calls, which fail the script when they do not hold.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "sim/app/ScriptCommands.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"

namespace sim::app {

namespace {

// The console form drops `call|nocall NAME [ARG...]` from both the usage and the wording, so
// sim_help on the console never mentions those two forms. The script form keeps them.
constexpr CommandHelp kExpectHelp{"SUBJECT [OP] VALUE [TOLERANCE] | var NAME [OP] VALUE | call|nocall NAME [ARG...]",
	"an expectation on the local car, the first ball or the game (SUBJECT: `speed`, `location.z`, `wheels`, "
	"`ball.speed`, `score.0`, `gravity`, on a track `lap` (laps finished) and `lap_time` (the last finished lap, s), "
	"...; a subject it does not know lists them all), on a console variable (var), "
	"or that the plug-in made (call) or did not make (nocall) such a call since the previous call expectation",
	Runs::alsoOnConsole, "SUBJECT [OP] VALUE [TOLERANCE] | var NAME [OP] VALUE",
	"check the local car, the first ball or the game (SUBJECT: `speed`, `location.z`, `wheels`, `ball.speed`, "
	"`score.0`, `gravity`, on a track `lap` and `lap_time`, ...; a subject it does not know lists them all), or a "
	"setting (var), against a value: OP is one of == != < <= > >= ~ (within TOLERANCE)"};

// The rule for NAME given here is the one simMeasure enforces: 1 to 64 characters, each a letter,
// a digit or '_'.
constexpr CommandHelp kMeasureHelp{"NAME SUBJECT",
	"print a subject of sim_expect's now as `measure NAME: VALUE` (NAME: letters, digits, `_`), for tools that "
	"read a run's figures, such as brantel-sweep",
	Runs::alsoOnConsole};

// What a subject is read from: the world as one tick left it.
struct Seen {
	// Read only by subjects that ask the host itself, such as `refused`.
	Host& host;
	const game::Arena& arena;
	const game::CarState* car; // the local car, or nullptr
	const game::BallState* ball; // the first ball, or nullptr
	// This refers to the LapState that measure copies from the host, so a Seen is good only inside
	// that one measure call.
	const game::LapState& laps;
};

// What a subject needs to be measured at all.
enum class Needs { Game, Ball, LocalCar, Track, FinishedLap };

// A read function dereferences the car, the ball or lastLap without checking them. Measure must
// test `needs` before it calls `read`.
struct Subject {
	// Compared exactly, case included, by findSubject, and the first matching row wins.
	const char* name;
	Needs needs;
	const char* unit; // empty for counts, flags and factors
	double (*read)(const Seen&);
};

// Every subject sim_expect knows: the lines are read, the messages worded and
// the values measured from here alone.
const Subject kSubjects[] = {
	{"balls", Needs::Game, "", [](const Seen& s) { return static_cast<double>(s.arena.balls().size()); }},
	{"gravity", Needs::Game, "uu/s^2", [](const Seen& s) -> double { return s.arena.rules.gravity; }},
	{"maxspeed", Needs::Game, "uu/s", [](const Seen& s) -> double { return s.arena.rules.maxSpeed; }},
	{"boostmodifier", Needs::Game, "", [](const Seen& s) -> double { return s.arena.rules.boostModifier; }},
	{"refused", Needs::Game, "", [](const Seen& s) -> double { return s.host.refusedValueCount(); }},
	{"car", Needs::Game, "", [](const Seen& s) { return s.car ? 1.0 : 0.0; }},
	// On the field: a demolished car is not, until it comes back.
	{"cars", Needs::Game, "", [](const Seen& s) { return static_cast<double>(s.arena.carsOnField()); }},
	{"score.0", Needs::Game, "", [](const Seen& s) -> double { return s.arena.score()[0]; }},
	{"score.1", Needs::Game, "", [](const Seen& s) -> double { return s.arena.score()[1]; }},
	{"ball.speed", Needs::Ball, "uu/s",
		[](const Seen& s) -> double {
			// This is the length of the velocity vector: a velocity of (3, 4, 0) reads as 5.
			const auto& v = s.ball->velocity;
			return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
		}},
	{"ball.location.x", Needs::Ball, "uu", [](const Seen& s) -> double { return s.ball->location.x; }},
	{"ball.location.y", Needs::Ball, "uu", [](const Seen& s) -> double { return s.ball->location.y; }},
	{"ball.location.z", Needs::Ball, "uu", [](const Seen& s) -> double { return s.ball->location.z; }},
	{"ball.velocity.x", Needs::Ball, "uu/s", [](const Seen& s) -> double { return s.ball->velocity.x; }},
	{"ball.velocity.y", Needs::Ball, "uu/s", [](const Seen& s) -> double { return s.ball->velocity.y; }},
	{"ball.velocity.z", Needs::Ball, "uu/s", [](const Seen& s) -> double { return s.ball->velocity.z; }},
	{"ball.angular_velocity.x", Needs::Ball, "rad/s",
		[](const Seen& s) -> double { return s.ball->angularVelocity.x; }},
	{"ball.angular_velocity.y", Needs::Ball, "rad/s",
		[](const Seen& s) -> double { return s.ball->angularVelocity.y; }},
	{"ball.angular_velocity.z", Needs::Ball, "rad/s",
		[](const Seen& s) -> double { return s.ball->angularVelocity.z; }},
	{"speed", Needs::LocalCar, "uu/s",
		[](const Seen& s) -> double {
			// This is the same length formula as ball.speed, taken over the local car's velocity.
			const auto& v = s.car->velocity;
			return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
		}},
	{"forward_speed", Needs::LocalCar, "uu/s", [](const Seen& s) -> double { return game::forwardSpeed(*s.car); }},
	{"velocity.x", Needs::LocalCar, "uu/s", [](const Seen& s) -> double { return s.car->velocity.x; }},
	{"velocity.y", Needs::LocalCar, "uu/s", [](const Seen& s) -> double { return s.car->velocity.y; }},
	{"velocity.z", Needs::LocalCar, "uu/s", [](const Seen& s) -> double { return s.car->velocity.z; }},
	{"location.x", Needs::LocalCar, "uu", [](const Seen& s) -> double { return s.car->location.x; }},
	{"location.y", Needs::LocalCar, "uu", [](const Seen& s) -> double { return s.car->location.y; }},
	{"location.z", Needs::LocalCar, "uu", [](const Seen& s) -> double { return s.car->location.z; }},
	{"ground", Needs::LocalCar, "", [](const Seen& s) { return s.car->onGround ? 1.0 : 0.0; }},
	{"scale", Needs::LocalCar, "", [](const Seen& s) -> double { return s.car->scale; }},
	{"max_angular_speed", Needs::LocalCar, "rad/s", [](const Seen& s) -> double { return s.car->maxAngularSpeed; }},
	// Whole units of rotation: a turn is 65536.
	{"pitch", Needs::LocalCar, "", [](const Seen& s) -> double { return std::round(s.car->pitch); }},
	{"yaw", Needs::LocalCar, "", [](const Seen& s) -> double { return std::round(s.car->yaw); }},
	{"roll", Needs::LocalCar, "", [](const Seen& s) -> double { return std::round(s.car->roll); }},
	{"spawns", Needs::LocalCar, "", [](const Seen& s) -> double { return s.car->spawnCount; }},
	{"angular.z", Needs::LocalCar, "rad/s", [](const Seen& s) -> double { return s.car->angularVelocity.z; }},
	{"angular_velocity.x", Needs::LocalCar, "rad/s", [](const Seen& s) -> double { return s.car->angularVelocity.x; }},
	{"angular_velocity.y", Needs::LocalCar, "rad/s", [](const Seen& s) -> double { return s.car->angularVelocity.y; }},
	{"angular_velocity.z", Needs::LocalCar, "rad/s", [](const Seen& s) -> double { return s.car->angularVelocity.z; }},
	{"boost", Needs::LocalCar, "", [](const Seen& s) -> double { return s.car->boost; }},
	// Wheels touching a surface at the last tick, 0 to 4.
	{"wheels", Needs::LocalCar, "", [](const Seen& s) -> double { return s.car->wheelsTouching; }},
	{"supersonic", Needs::LocalCar, "", [](const Seen& s) { return s.car->supersonic ? 1.0 : 0.0; }},
	// The car's up axis in the world.
	{"roof.x", Needs::LocalCar, "", [](const Seen& s) -> double { return game::roofVector(*s.car).x; }},
	{"roof.y", Needs::LocalCar, "", [](const Seen& s) -> double { return game::roofVector(*s.car).y; }},
	{"roof.z", Needs::LocalCar, "", [](const Seen& s) -> double { return game::roofVector(*s.car).z; }},
	{"lap", Needs::Track, "", [](const Seen& s) -> double { return s.laps.laps; }},
	{"lap_time", Needs::FinishedLap, "s", [](const Seen& s) -> double { return *s.laps.lastLap; }},
};

// Gives the reason a subject could not be measured, worded for the error that sim_expect or
// sim_measure throws.
const char* missing(Needs needs) {
	switch (needs) {
	case Needs::Ball:
		return "there is no ball to measure";
	case Needs::LocalCar:
		return "there is no local car to measure";
	case Needs::Track:
		return "the game is on the standard arena, which has no laps (sim_arena NAME first)";
	case Needs::FinishedLap:
		return "no lap is finished yet";
	case Needs::Game:
		break;
	}
	// Reached for Needs::Game, which measure never refuses.
	return "nothing to measure";
}

// Scans kSubjects in table order. It returns nullptr for an unknown name, and the callers turn
// that into an error listing subjectNames.
const Subject* findSubject(const std::string& name) {
	const auto it =
		std::find_if(std::begin(kSubjects), std::end(kSubjects), [&](const Subject& s) { return name == s.name; });
	return it == std::end(kSubjects) ? nullptr : &*it;
}

// Joins every subject name with ", " in table order, for the unknown-subject error.
std::string subjectNames() {
	std::string names;
	for (const Subject& s : kSubjects) {
		names += (names.empty() ? "" : ", ") + std::string(s.name);
	}
	return names;
}

// The value with its unit, as a failed expectation shows it.
std::string withUnit(const std::string& number, const Subject& subject) {
	// An empty unit leaves the number bare. With "uu/s", "5" becomes "5 uu/s".
	return *subject.unit ? number + " " + subject.unit : number;
}

// The subject's value now, or nothing when what it needs is not there.
std::optional<double> measure(Host& host, const Subject& subject) {
	// The subject is read inside withWorld, and the callers run this through onGameThread, so
	// every value comes from one consistent world.
	return host.withWorld([&](const game::Arena& arena) -> std::optional<double> {
		// Copied into a local first, because Seen holds only a reference to it.
		const game::LapState laps = host.lapState();
		// The ball is the front of the arena's ball list, or null when the list is empty.
		const Seen seen{
			host, arena, host.localCar(), arena.balls().empty() ? nullptr : &arena.balls().front(), laps};
		// This guard is what lets each read function dereference without checking. Needs::Game
		// always passes it.
		if ((subject.needs == Needs::Ball && !seen.ball) || (subject.needs == Needs::LocalCar && !seen.car)
			|| (subject.needs == Needs::Track && !laps.onTrack)
			|| (subject.needs == Needs::FinishedLap && !laps.lastLap)) {
			return std::nullopt;
		}
		return subject.read(seen);
	});
}

// An unknown OP throws a ScriptError, so a mistyped operator stops the script as an error rather
// than as a failed expectation. A NaN actual value fails every OP except !=.
bool compare(double actual, const std::string& op, double expected, double tolerance) {
	if (op == "==") {
		return actual == expected;
	}
	if (op == "!=") {
		return actual != expected;
	}
	if (op == "<") {
		return actual < expected;
	}
	if (op == "<=") {
		return actual <= expected;
	}
	if (op == ">") {
		return actual > expected;
	}
	if (op == ">=") {
		return actual >= expected;
	}
	if (op == "~") {
		// For example, an actual 1405 against an expected 1400 with tolerance 10 gives |5| <= 10,
		// so the expectation holds.
		return std::fabs(actual - expected) <= tolerance;
	}
	throw ScriptError("sim_expect: \"" + op + "\" is not one of == != < <= > >= ~");
}

std::string numberText(double v) {
	char buf[64];
	std::snprintf(buf, sizeof buf, "%.9g", v);
	return buf;
}

// A string argument is compared as text. A number is compared with the expected text when that
// text is wholly a number, both sides narrowed to float so 0.1 matches a recorded 0.1f. Anything
// else is compared against the JSON text of the value.
bool argMatches(const nlohmann::json& actual, const std::string& expected) {
	if (actual.is_string()) {
		return actual.get<std::string>() == expected;
	}
	if (actual.is_number_float() || actual.is_number_integer()) {
		char* end = nullptr;
		const double e = std::strtod(expected.c_str(), &end);
		// The text counts as a number only when strtod consumed all of it and it is not empty.
		// "1.5" qualifies; "1.5x" falls through to the JSON text.
		if (end == expected.c_str() + expected.size() && !expected.empty()) {
			return static_cast<float>(actual.get<double>()) == static_cast<float>(e);
		}
	}
	// This path covers booleans, null, arrays, objects, and numbers whose expected text is not a
	// number. For example, a recorded true matches "true".
	return actual.dump() == expected;
}

// Plug-in calls seen since the last call expectation.
std::vector<nlohmann::json> takeCalls() {
	std::vector<nlohmann::json> calls;
	// Each captured line is parsed as JSON. nlohmann throws on a line that is not valid JSON.
	for (const auto& line : trace::Trace::get().takeCaptured()) {
		calls.push_back(nlohmann::json::parse(line));
	}
	return calls;
}

// args[0] is call or nocall and args[1] the call's name. Any further arguments must match the
// call's first arguments in order; extra recorded arguments are ignored.
void expectCall(const std::vector<std::string>& args, bool wanted) {
	if (args.size() < 2) {
		throw ScriptError("usage: sim_expect call|nocall NAME [ARG...]");
	}
	const std::string& name = args[1];
	int count = 0;
	// All captured calls are taken by this loop even when none match, so the next call expectation
	// starts from an empty slate.
	for (const auto& c : takeCalls()) {
		if (c.value("call", "") != name) {
			continue;
		}
		const auto& a = c["args"];
		bool match = true;
		for (std::size_t i = 2; i < args.size() && match; ++i) {
			// Argument i of the command is checked against recorded argument i - 2. A call with
			// fewer arguments than given does not match. For example, `call F 1 2` checks a[0]
			// against "1" and a[1] against "2".
			match = i - 2 < a.size() && argMatches(a[i - 2], args[i]);
		}
		if (match) {
			++count;
		}
	}
	// The name and the given arguments, joined as typed, for either failure message.
	std::string described = name;
	for (std::size_t i = 2; i < args.size(); ++i) {
		described += " " + args[i];
	}
	if (wanted && count == 0) {
		throw ExpectationFailed("expected a call " + described + " since the last call expectation; there was none");
	}
	if (!wanted && count > 0) {
		throw ExpectationFailed("expected no call " + described + "; there were " + std::to_string(count));
	}
}

// args is var NAME [OP] VALUE, so three or four entries. The variable's text is read on the game
// thread.
void expectVariable(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 3 && args.size() != 4) {
		throw ScriptError("usage: sim_expect var NAME [OP] VALUE");
	}
	std::string text;
	bool exists = false;
	ctx.onGameThread([&] {
		if (auto* v = ctx.host.variables().find(args[1])) {
			exists = true;
			text = ctx.host.variables().value(*v);
		}
	});
	if (!exists) {
		throw ScriptError("sim_expect var: no variable named " + args[1]);
	}
	// Without an OP, VALUE is compared with ==.
	const std::string op = args.size() == 4 ? args[2] : "==";
	const std::string& expected = args.back();
	char* e1 = nullptr;
	char* e2 = nullptr;
	const double a = std::strtod(text.c_str(), &e1);
	const double b = std::strtod(expected.c_str(), &e2);
	// Numeric only when both texts parse whole. "3000" against "3000.0" then compares equal, while
	// "abc" against "abc" is compared as text.
	const bool numeric = !text.empty() && !expected.empty() && *e1 == '\0' && *e2 == '\0';
	// Numeric values are compared with zero tolerance, so ~ here means exact equality. An unknown
	// OP throws inside compare.
	const bool held = numeric ? compare(a, op, b, 0.0)
							  : (op == "=="        ? text == expected
									  : op == "!=" ? text != expected
												   : false);
	// Checked after `held`: a text value with < or ~ had `held` set to false above, but this throw
	// comes first.
	if (!numeric && op != "==" && op != "!=") {
		throw ScriptError("sim_expect var: " + args[1] + " holds text; use == or !=");
	}
	if (!held) {
		throw ExpectationFailed(args[1] + " is \"" + text + "\", expected " + op + " " + expected);
	}
}

// SUBJECT [OP] VALUE [TOLERANCE]
void expectSubject(ScriptContext& ctx, const std::vector<std::string>& args) {
	// With two args there is no OP, and the comparison is ==. TOLERANCE is allowed only as the
	// fourth arg.
	std::string op = "==";
	std::string expectedText;
	double tolerance = 0.0;
	if (args.size() == 2) {
		expectedText = args[1];
	} else if (args.size() == 3 || args.size() == 4) {
		op = args[1];
		expectedText = args[2];
		if (args.size() == 4) {
			tolerance = parseFloatArg(args[3], "TOLERANCE");
		}
		// ~ must come with a tolerance, and a tolerance only with ~. `speed ~ 100` and `speed <
		// 100 5` both throw.
		if ((op == "~") != (args.size() == 4)) {
			throw ScriptError("sim_expect: ~ takes a tolerance, and only ~ does");
		}
	} else {
		throw ScriptError("usage: sim_expect SUBJECT [OP] VALUE [TOLERANCE]");
	}
	// The literal word `inf` gives positive infinity without going through parseFloatArg, so
	// `speed < inf` can be written.
	const double expected =
		expectedText == "inf" ? std::numeric_limits<double>::infinity() : parseFloatArg(expectedText, "VALUE");
	// Looked up after VALUE is parsed, so a bad VALUE is reported before an unknown subject.
	const Subject* subject = findSubject(args[0]);
	if (!subject) {
		throw ScriptError("sim_expect: unknown subject \"" + args[0] + "\" (known: " + subjectNames() + ")");
	}
	std::optional<double> actual;
	ctx.onGameThread([&] { actual = measure(ctx.host, *subject); });
	if (!actual) {
		bool onTrack = false;
		ctx.onGameThread([&] { onTrack = ctx.host.onTrack(); });
		// lap_time off a track would otherwise say "no lap is finished yet"; it is reported as the
		// track being missing instead.
		const Needs needs = subject->needs == Needs::FinishedLap && !onTrack ? Needs::Track : subject->needs;
		throw ScriptError("sim_expect " + args[0] + ": " + missing(needs));
	}
	if (!compare(*actual, op, expected, tolerance)) {
		// The expected value and tolerance appear as typed, while the actual value goes through
		// numberText.
		throw ExpectationFailed("expected " + args[0] + " " + op + " " + withUnit(expectedText, *subject)
			+ (op == "~" ? " (+/- " + withUnit(args[3], *subject) + ")" : "") + ", got "
			+ withUnit(numberText(*actual), *subject));
	}
}

// Chooses the form by the first argument: call or nocall, then var, and anything else is taken as
// a SUBJECT.
void simExpect(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.empty()) {
		throw ScriptError(usageOf("sim_expect", kExpectHelp));
	}
	if (args[0] == "call" || args[0] == "nocall") {
		ctx.onGameThread([] {}); // everything handed to the threads so far is done
		expectCall(args, args[0] == "call");
		return;
	}
	if (args[0] == "var") {
		expectVariable(ctx, args);
		return;
	}
	expectSubject(ctx, args);
}

// Measures exactly as sim_expect does, but prints the value instead of comparing it. A missing
// need is a ScriptError, as it is there.
void simMeasure(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 2) {
		throw ScriptError(usageOf("sim_measure", kMeasureHelp));
	}
	const std::string& name = args[0];
	// The character test casts to unsigned char so that bytes above 127 are passed to isalnum as
	// non-negative values.
	const bool named = !name.empty() && name.size() <= 64
		&& std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
	if (!named) {
		throw ScriptError("sim_measure: \"" + name + "\" is not a measure's name (1 to 64 letters, digits or '_')");
	}
	const Subject* subject = findSubject(args[1]);
	if (!subject) {
		throw ScriptError("sim_measure: unknown subject \"" + args[1] + "\" (known: " + subjectNames() + ")");
	}
	std::optional<double> value;
	ctx.onGameThread([&] { value = measure(ctx.host, *subject); });
	if (!value) {
		bool onTrack = false;
		ctx.onGameThread([&] { onTrack = ctx.host.onTrack(); });
		// The same remapping as in expectSubject: lap_time off a track reports the missing track.
		const Needs needs = subject->needs == Needs::FinishedLap && !onTrack ? Needs::Track : subject->needs;
		throw ScriptError("sim_measure " + args[1] + ": " + missing(needs));
	}
	// The value is printed through numberText, e.g. "measure top: 2300".
	ctx.report("measure " + name + ": " + numberText(*value) + "\n");
}

} // namespace

// Both commands share kSubjects, measure and missing, so a subject added to the table works in
// both.
void addExpectCommand(CommandTable& table) {
	table.add("sim_expect", kExpectHelp, simExpect);
	table.add("sim_measure", kMeasureHelp, simMeasure);
}

} // namespace sim::app
