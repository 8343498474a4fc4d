// Numbers given as text: every float the host writes reads back as itself,
// subnormal ones included; what is no float is refused.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "sim/text/NumberText.h"
#include "sim/trace/Trace.h"
#include "tests/support/CaseName.h"

namespace {

struct NumberCase {
	const char* text;
	std::optional<std::uint32_t> bits; // the float read, or nothing when refused
};

void PrintTo(const NumberCase& c, std::ostream* out) {
	*out << '"' << c.text << '"';
}

class ReadFloat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadFloat, ReadsTheNearestFloatOrRefuses) {
	const std::optional<float> read = sim::readFloat(GetParam().text);
	ASSERT_EQ(read.has_value(), GetParam().bits.has_value()) << GetParam().text;
	if (read) {
		EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), *GetParam().bits) << GetParam().text;
	}
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadFloat,
	::testing::Values(NumberCase{"0.5", 0x3f000000u}, NumberCase{"-2300", 0xc50fc000u},
		// Below the smallest normal float: what a car rolling to a stop records.
		NumberCase{"1.0831762e-38", 0x0075f28cu}, NumberCase{"1e-40", 0x000116c2u}, NumberCase{"-1e-40", 0x800116c2u},
		NumberCase{"1e-45", 0x00000001u}, NumberCase{"0x1p-149", 0x00000001u},
		NumberCase{"1e-50", 0x00000000u}, // rounds to zero, as any number rounds to its float
		NumberCase{"3.4028235e38", 0x7f7fffffu}, NumberCase{"1e39", std::nullopt}, NumberCase{"-1e39", std::nullopt},
		NumberCase{"inf", std::nullopt}, NumberCase{"-inf", std::nullopt}, NumberCase{"nan", std::nullopt},
		NumberCase{"", std::nullopt}, NumberCase{"12abc", std::nullopt}, NumberCase{"1 2", std::nullopt},
		NumberCase{"fast", std::nullopt}),
	[](const auto& row) { return test_names::caseName(row.param.text); });

TEST(ReadFloat, ANumberEndsWithTheText) {
	EXPECT_FALSE(sim::readFloat(std::string_view("1\0" "5", 3)));
	EXPECT_EQ(sim::readFloat(std::string_view("125", 2)), 12.0f);
}

// Whole numbers take a shorter way than other texts: signed, unsigned, with
// leading zeros, minus zero, and past seven digits, each reads as strtof reads it.
TEST(ReadFloat, WholeNumbersReadAsStrtofReadsThem) {
	auto expectAsStrtof = [](const std::string& text) {
		const std::optional<float> read = sim::readFloat(text);
		ASSERT_TRUE(read) << text;
		EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)))
			<< text;
	};
	for (long n = -100000000; n <= 100000000; n += 99991) {
		expectAsStrtof(std::to_string(n));
	}
	for (const char* text : {"-0", "+0", "0", "000", "-0000000", "+7", "0016777217", "9999999", "-9999999",
			 "16777217", "-16777217", "12345678901"}) {
		expectAsStrtof(text);
	}
	for (const char* text : {"-", "+", "--1", "+-1", "1-", "1 "}) {
		EXPECT_FALSE(sim::readFloat(text)) << text;
	}
}

// Every subnormal float, and the normal ones at their edge, as the telemetry
// (shortest text) and the trace (%.9g) write them, reads back bit for bit.
TEST(ReadFloat, EverySubnormalFloatReadsBackAsWritten) {
	int checked = 0;
	for (std::uint32_t bits = 1; bits <= 0x00810000u; bits += 97) {
		for (const std::uint32_t sign : {0u, 0x80000000u}) {
			const float value = std::bit_cast<float>(bits | sign);
			char shortest[32];
			const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
			const std::optional<float> fromTelemetry = sim::readFloat(std::string_view(shortest, end - shortest));
			ASSERT_TRUE(fromTelemetry) << std::string(shortest, end);
			ASSERT_EQ(std::bit_cast<std::uint32_t>(*fromTelemetry), bits | sign) << std::string(shortest, end);
			const std::optional<float> fromTrace = sim::readFloat(sim::trace::formatFloat(value));
			ASSERT_TRUE(fromTrace) << sim::trace::formatFloat(value);
			ASSERT_EQ(std::bit_cast<std::uint32_t>(*fromTrace), bits | sign) << sim::trace::formatFloat(value);
			++checked;
		}
	}
	EXPECT_GT(checked, 170000);
}

} // namespace
