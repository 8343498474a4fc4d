#include <gtest/gtest.h>

#include <vector>

#include "sim/workbench/Ghost.h"

using sim::workbench::DriveRow;
using sim::workbench::Ghost;

namespace {

// A drive whose car is at x = 10 × its row's number, so a location names its row.
std::vector<DriveRow> drive(int rows) {
	std::vector<DriveRow> out(static_cast<std::size_t>(rows));
	for (int i = 0; i < rows; ++i) {
		out[static_cast<std::size_t>(i)].location = {10.0f * static_cast<float>(i), -5.0f, 17.0f};
		out[static_cast<std::size_t>(i)].yaw = static_cast<float>(i);
	}
	return out;
}

struct Step {
	long tick;
	std::size_t row;
	bool finished;
};

TEST(Ghost, FollowsTheDriveTickForTickFromItsStart) {
	const long start = 1000;
	const Ghost ghost(drive(500), start);
	const Step steps[] = {
		{start, 0, false}, // shown at once, at the drive's start
		{start - 3, 0, false}, // a tick before it started (a clock set back) keeps it at its start
		{start + 1, 1, false}, {start + 250, 250, false}, {start + 498, 498, false},
		{start + 499, 499, true}, // the last row
		{start + 5000, 499, true}, // waits where the drive ended
	};
	for (const Step& s : steps) {
		SCOPED_TRACE(s.tick - start);
		EXPECT_EQ(ghost.rowAt(s.tick), s.row);
		EXPECT_FLOAT_EQ(ghost.at(s.tick).location.x, 10.0f * static_cast<float>(s.row));
		EXPECT_FLOAT_EQ(ghost.at(s.tick).yaw, static_cast<float>(s.row));
		EXPECT_EQ(ghost.finished(s.tick), s.finished);
	}
}

TEST(Ghost, ADriveOfOneRowStandsStill) {
	const Ghost ghost(drive(1), 7);
	EXPECT_EQ(ghost.rowAt(7), 0u);
	EXPECT_EQ(ghost.rowAt(100), 0u);
	EXPECT_TRUE(ghost.finished(7));
	ASSERT_EQ(ghost.trail(100).size(), 1u);
}

TEST(Ghost, TheTrailCoversTheLastSecondsAndEndsAtTheGhost) {
	const long start = 20;
	const Ghost ghost(drive(1200), start);
	struct Case {
		long ticks;
		float oldestX;
	};
	// 3 s are 360 rows: the trail reaches back no further.
	const Case cases[] = {{0, 0.0f}, {9, 0.0f}, {360, 0.0f}, {361, 10.0f}, {1000, 6400.0f}, {4000, 8390.0f}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.ticks);
		const std::vector<sim::game::Vec3> trail = ghost.trail(start + c.ticks);
		ASSERT_FALSE(trail.empty());
		EXPECT_FLOAT_EQ(trail.front().x, c.oldestX);
		EXPECT_FLOAT_EQ(trail.back().x, ghost.at(start + c.ticks).location.x);
		for (std::size_t i = 1; i < trail.size(); ++i) {
			EXPECT_LT(trail[i - 1].x, trail[i].x) << "point " << i;
			EXPECT_LE(trail[i].x - trail[i - 1].x, 10.0f * Ghost::kRowsPerTrailPoint) << "point " << i;
		}
	}
}

} // namespace
