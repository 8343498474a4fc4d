#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "src/settings/Int32Saturation.h"
#include "src/settings/RuleCommands.h"

namespace {

TEST(Saturation, IntegersPastTheRangeAreHeldAtItsEnds) {
	EXPECT_EQ(saturateToInt32(0), 0);
	EXPECT_EQ(saturateToInt32(INT_MAX), INT_MAX);
	EXPECT_EQ(saturateToInt32(static_cast<std::int64_t>(INT_MAX) + 1), INT_MAX);
	EXPECT_EQ(saturateToInt32(INT_MIN), INT_MIN);
	EXPECT_EQ(saturateToInt32(static_cast<std::int64_t>(INT_MIN) - 1), INT_MIN);
	EXPECT_EQ(saturateToInt32(-static_cast<std::int64_t>(INT_MIN)), INT_MAX);
}

TEST(Saturation, FloatsRoundHalvesAwayFromZeroAndSaturate) {
	const struct {
		float value;
		std::int32_t rounded;
	} cases[] = {
		{0.0f, 0},
		{0.5f, 1},
		{1.49999988f, 1},
		{2.5f, 3},
		{-2.5f, -3},
		{2147483520.0f, 2147483520},  // the largest float below 2^31
		{2147483648.0f, INT_MAX},
		{-2147483648.0f, INT_MIN},
		{-2147483904.0f, INT_MIN},
		{std::numeric_limits<float>::infinity(), INT_MAX},
		{-std::numeric_limits<float>::infinity(), INT_MIN},
		{std::nanf(""), 0},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(roundToInt32(c.value), c.rounded) << c.value;
	}
}

TEST(GameCommandTexts, IntegersAndBoostAreWrittenExactly) {
	EXPECT_EQ(gravityCommand(-650), "sv_soccar_gravity -650");
	EXPECT_EQ(gravityCommand(INT_MIN), "sv_soccar_gravity -2147483648");
	EXPECT_EQ(gravityCommand(0), "sv_soccar_gravity 0");
	EXPECT_EQ(topSpeedCommand(false, 2300), "sv_freeplay_maxspeed 2300");
	EXPECT_EQ(topSpeedCommand(true, 2300), "sv_freeplay_maxspeed inf");
	EXPECT_EQ(boostCommand(1.0f), "sv_soccar_boostmodifier 1.000000");
	EXPECT_EQ(boostCommand(0.1f), "sv_soccar_boostmodifier 0.100000");
}

} // namespace
