/*
 * Tests sim::parseConsoleLine, which splits a line into commands at ';' and each command into
 * words at spaces. A quoted word keeps its spaces and semicolons and is unescaped, and anything
 * that cannot be read is reported in the result's error. Also tests that sim::quoteValue gives
 * text that parses back to exactly one unchanged word, and that sim::excerpt shortens text and
 * escapes what cannot be printed. Parameterised cases get their test names from their line through
 * caseName.
 */
#include <gtest/gtest.h>

#include "sim/console/ConsoleLine.h"
#include "sim/console/ConsoleVariables.h"
#include "tests/support/CaseName.h"

namespace {

using Commands = std::vector<std::vector<std::string>>;

struct LineCase {
	const char* line;
	Commands commands;
};

// Lets gtest show a failing case as its line, quoted, rather than as raw struct bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
	*out << ::testing::PrintToString(std::string(c.line));
}

class ConsoleLineReads : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConsoleLineReads, IntoCommandsAndWords) {
	const auto parsed = sim::parseConsoleLine(GetParam().line);
	ASSERT_FALSE(parsed.error) << *parsed.error;
	EXPECT_EQ(parsed.commands, GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConsoleLineReads,
	::testing::Values(LineCase{"brantel_max_speed 5000", {{"brantel_max_speed", "5000"}}},
		LineCase{"  a   1  ", {{"a", "1"}}},
		LineCase{"a 1; b 2;;c", {{"a", "1"}, {"b", "2"}, {"c"}}},
		LineCase{"E \"a b; c\"", {{"E", "a b; c"}}},
		LineCase{"E \"say \\\"hi\\\" \\\\ now\"", {{"E", "say \"hi\" \\ now"}}},
		LineCase{"E \"line\\nbreak\\x01\"", {{"E", "line\nbreak\x01"}}},
		LineCase{"E \"\"", {{"E", ""}}},
		LineCase{"", {}}),
	[](const auto& test) { return test_names::caseName(test.param.line); });

TEST(ConsoleLine, RefusesWhatCannotBeRead) {
	EXPECT_TRUE(sim::parseConsoleLine("E \"open").error);
	// The length argument keeps the NUL inside the string; without it the line would end at "a ".
	EXPECT_TRUE(sim::parseConsoleLine(std::string("a \0 1", 5)).error);
	// A \x escape needs two hex digits: "\x01" in a quoted word reads as one byte, while "\x4" is
	// refused.
	EXPECT_TRUE(sim::parseConsoleLine("E \"\\x4\"").error);
}

TEST(ConsoleLine, QuotedValuesReadBackUnchanged) {
	// Whatever a value holds, its quoted form is one word of one command.
	const std::string hostile = std::string("a\" ; writeconfig\n\\x \"\r\t\x7f end") + '\x01';
	const auto parsed = sim::parseConsoleLine("E " + sim::quoteValue(hostile));
	ASSERT_FALSE(parsed.error);
	ASSERT_EQ(parsed.commands.size(), 1u);
	ASSERT_EQ(parsed.commands[0].size(), 2u);
	EXPECT_EQ(parsed.commands[0][1], hostile);
	EXPECT_EQ(sim::quoteValue(hostile).find('\n'), std::string::npos);
}

TEST(ConsoleLine, ExcerptIsShortAndPrintable) {
	const std::string big(1 << 20, 'x');
	EXPECT_LE(sim::excerpt(big).size(), 70u);
	// A newline comes out as the four characters \x0a, so the excerpt stays on one line.
	EXPECT_EQ(sim::excerpt(std::string("a\nb")), "a\\x0ab");
}

} // namespace
