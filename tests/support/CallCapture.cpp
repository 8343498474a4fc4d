/*
 * Turns the trace's captured lines into JSON calls for tests: takeCalls parses each line, argsOf
 * and commandsOf pick calls by name, and oneCallWith checks one vector argument exactly.
 */
#include "tests/support/CallCapture.h"

#include <iomanip>

#include "sim/trace/Trace.h"

void startCapturingCalls() {
	sim::trace::Trace::get().capture(true, false);
	sim::trace::Trace::get().takeCaptured();
}

void stopCapturingCalls() {
	sim::trace::Trace::get().capture(false);
}

std::vector<nlohmann::json> takeCalls() {
	std::vector<nlohmann::json> calls;
	for (const auto& line : sim::trace::Trace::get().takeCaptured()) {
		// A line that is not valid JSON makes parse throw, which fails the test.
		calls.push_back(nlohmann::json::parse(line));
	}
	return calls;
}

std::vector<nlohmann::json> argsOf(const std::vector<nlohmann::json>& calls, const std::string& name) {
	std::vector<nlohmann::json> out;
	for (const auto& call : calls) {
		if (call["call"] == name) {
			out.push_back(call["args"]);
		}
	}
	return out;
}

std::vector<std::string> commandsOf(const std::vector<nlohmann::json>& calls) {
	std::vector<std::string> out;
	for (const auto& args : argsOf(calls, "executeCommand")) {
		// The command text is the first argument; get throws if it is not a string.
		out.push_back(args[0].get<std::string>());
	}
	return out;
}

float traced(const nlohmann::json& value) {
	// Narrowed from double so comparisons against float constants, as in oneCallWith, are exact.
	return static_cast<float>(value.get<double>());
}

Vector tracedVector(const nlohmann::json& value) {
	return Vector{traced(value[0]), traced(value[1]), traced(value[2])};
}

::testing::AssertionResult oneCallWith(const std::vector<nlohmann::json>& args, const Vector& expected) {
	if (args.size() != 1) {
		return ::testing::AssertionFailure() << args.size() << " calls, not one";
	}
	const Vector got = tracedVector(args[0][0]);
	// Compared with != per component, so -0 equals 0 and a NaN never matches.
	if (got.X != expected.X || got.Y != expected.Y || got.Z != expected.Z) {
		// Enough digits to tell any two floats apart.
		return ::testing::AssertionFailure() << std::setprecision(9) << "called with {" << got.X << ", " << got.Y
			<< ", " << got.Z << "}, not {" << expected.X << ", " << expected.Y << ", " << expected.Z << "}";
	}
	return ::testing::AssertionSuccess();
}
