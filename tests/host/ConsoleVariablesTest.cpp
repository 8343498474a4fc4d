/*
 * Tests sim::ConsoleVariables. Setting a variable that has a range stores a number clamped into
 * that range, while text that is not a finite float throws sim::Refused and leaves the old value.
 * Handlers run in the order they were added on every accepted set and on notify. Adding a name a
 * second time returns the existing variable. The typed readers saturate instead of overflowing,
 * and configText writes one quoted line for each variable marked to be saved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sim/console/ConsoleVariables.h"
#include "tests/support/CaseName.h"

namespace {

// min and max count only where hasMin or hasMax is set; every variable made here is marked to be
// saved.
sim::ConsoleVariable ranged(const char* name, const char* value, bool hasMin, float min, bool hasMax, float max) {
	sim::ConsoleVariable v;
	v.name = name;
	v.defaultValue = value;
	v.hasMin = hasMin;
	v.min = min;
	v.hasMax = hasMax;
	v.max = max;
	v.saveToConfig = true;
	return v;
}

struct SetCase {
	const char* input;
	bool accepted;
	const char* stored;
};

void PrintTo(const SetCase& c, std::ostream* out) {
	*out << "set to " << ::testing::PrintToString(std::string(c.input));
}

class RangedVariable : public ::testing::TestWithParam<SetCase> {};

TEST_P(RangedVariable, ClampsOrRefuses) {
	sim::ConsoleVariables vars;
	auto& v = vars.add(ranged("speed", "2300", true, 1, true, 5000));
	int handlerRuns = 0;
	// The first field is the key that removeHandlers later matches; here the handler only counts
	// runs.
	vars.addHandler(v, {1, [&](std::string, CVarWrapper) { ++handlerRuns; }});
	bool accepted = true;
	try {
		vars.set(v, GetParam().input);
	} catch (const sim::Refused&) {
		accepted = false;
	}
	EXPECT_EQ(accepted, GetParam().accepted);
	EXPECT_EQ(vars.value(v), GetParam().stored);
	// A clamped set counts as accepted: "0" stores "1" and still runs the handler once.
	EXPECT_EQ(handlerRuns, GetParam().accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, RangedVariable,
	::testing::Values(SetCase{"2400", true, "2400"}, SetCase{" 12.5 ", true, "12.5"}, SetCase{"0", true, "1"},
		SetCase{"-7", true, "1"}, SetCase{"9999999", true, "5000"}, SetCase{"abc", false, "2300"},
		SetCase{"nan", false, "2300"}, SetCase{"inf", false, "2300"}, SetCase{"1e39", false, "2300"},
		SetCase{"", false, "2300"}, SetCase{"12abc", false, "2300"},
		// A subnormal number is a number, below the range like any other.
		SetCase{"1e-40", true, "1"}, SetCase{"-1.4e-45", true, "1"}),
	[](const auto& test) {
		const std::string input = test.param.input;
		// An empty input would leave a bare "set " name, so it is named "empty".
		return test_names::caseName("set " + (input.empty() ? std::string("empty") : input));
	});

TEST(ConsoleVariables, HandlersRunInOrderOnEverySetEvenOfTheSameValue) {
	sim::ConsoleVariables vars;
	auto& v = vars.add(ranged("x", "1", false, 0, false, 0));
	std::string order;
	vars.addHandler(v, {1, [&](std::string, CVarWrapper) { order += 'a'; }});
	vars.addHandler(v, {2, [&](std::string, CVarWrapper) { order += 'b'; }});
	vars.set(v, "1");
	vars.set(v, "1");
	vars.notify(v);
	// Two sets of the same value and one notify each run a then b; after removeHandlers(1) only b
	// is left.
	EXPECT_EQ(order, "ababab");
	vars.removeHandlers(1);
	vars.set(v, "2");
	EXPECT_EQ(order, "abababb");
}

TEST(ConsoleVariables, SecondRegistrationKeepsTheValue) {
	sim::ConsoleVariables vars;
	auto& first = vars.add(ranged("x", "1", false, 0, false, 0));
	vars.set(first, "5");
	auto& second = vars.add(ranged("x", "1", false, 0, false, 0));
	// The second add returns the same object and keeps the value "5" instead of resetting it to
	// the default "1".
	EXPECT_EQ(&first, &second);
	EXPECT_EQ(vars.value(second), "5");
}

TEST(ConsoleVariables, TypedReadingsSaturateInsteadOfOverflowing) {
	// 2147483648 is one past the int maximum; "12.9" is cut to 12, and the non-number "E" reads as
	// 0.
	EXPECT_EQ(sim::valueAsInt("2147483648"), std::numeric_limits<int>::max());
	EXPECT_EQ(sim::valueAsInt("-1e30"), std::numeric_limits<int>::min());
	EXPECT_EQ(sim::valueAsInt("12.9"), 12);
	EXPECT_EQ(sim::valueAsInt("E"), 0);
	EXPECT_FLOAT_EQ(sim::valueAsFloat("5.500000"), 5.5f);
	EXPECT_TRUE(sim::valueAsBool("1"));
	EXPECT_FALSE(sim::valueAsBool("0"));
	EXPECT_EQ(sim::formatFloatValue(1.5f), "1.500000");
}

TEST(ConsoleVariables, ConfigTextHoldsOnlySavedVariablesOneALine) {
	sim::ConsoleVariables vars;
	auto& saved = vars.add(ranged("saved", "1", false, 0, false, 0));
	auto unsavedVar = ranged("unsaved", "1", false, 0, false, 0);
	unsavedVar.saveToConfig = false;
	vars.add(unsavedVar);
	vars.set(saved, "two\nlines \"quoted\"");
	// The newline and the quotes are escaped, so each saved variable stays on one line; "unsaved"
	// is left out.
	EXPECT_EQ(vars.configText(), "saved \"two\\nlines \\\"quoted\\\"\"\n");
}

} // namespace
