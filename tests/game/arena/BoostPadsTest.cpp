/*
 * Checks the boost pads' layout, when a car over a pad takes it, how much boost it gets, how long
 * a pad stays away, and which car gets a pad that several are over. Each test builds a fresh
 * BoostPads at 120 ticks a second and calls tick with cars, which returns that tick's pickups;
 * isThere, ticksUntilBack and reset show or set the pads' state between ticks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/game/arena/BoostPads.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using namespace sim::game::arena;

namespace {

constexpr int kTicksPerSecond = 120;

// Finds a pad by an exact match of its coordinates, so callers must pass the layout's own figures.
// If none matches, the test is marked failed but goes on, with pad 0 standing in.
std::size_t padAt(float x, float y) {
	for (std::size_t i = 0; i < BoostPads::kCount; ++i) {
		if (BoostPads::layout()[i].x == x && BoostPads::layout()[i].y == y) {
			return i;
		}
	}
	ADD_FAILURE() << "no pad at " << x << " " << y;
	return 0;
}

TEST(BoostPads, SixBigAndTwentyEightSmallEachWithItsMirrorThroughTheCentre) {
	int big = 0;
	for (const BoostPad& p : BoostPads::layout()) {
		big += p.big;
		// A pad's mirror through the centre is at (-x, -y), and it must be of the same kind.
		const std::size_t mirror = padAt(-p.x, -p.y);
		EXPECT_EQ(BoostPads::layout()[mirror].big, p.big) << p.x << " " << p.y;
		for (const BoostPad& q : BoostPads::layout()) {
			if (&p != &q) {
				// Each pair is checked from both sides. Any two pads must be more than two big
				// pads' reach apart (2 × 208 = 416), so that no car is ever over two at once.
				EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 2 * 208.0f) << "pads too close to tell apart";
			}
		}
	}
	EXPECT_EQ(big, 6);
	EXPECT_EQ(BoostPads::kCount, 34u);
}

struct PickupCase {
	const char* name;
	float x, y; // the pad
	Vec3 offset; // where the car's origin is from the pad
	float boost; // the car's, before
	// The boost is capped at a full tank of 100: at 95, a small pad's 12 gives only 5.
	float given; // what it gets; 0: the pad stays
};

class PadPickups : public ::testing::TestWithParam<PickupCase> {};

TEST_P(PadPickups, TakeThePadWhenOverItWithRoomInTheTank) {
	const PickupCase c = GetParam();
	BoostPads pads(kTicksPerSecond);
	const std::size_t pad = padAt(c.x, c.y);
	// Only x and y are offset from the pad; the car's height is the offset's z as it stands.
	const PadCar car{{c.x + c.offset.x, c.y + c.offset.y, c.offset.z}, c.boost};
	const auto pickups = pads.tick({&car, 1});
	if (c.given == 0.0f) {
		EXPECT_TRUE(pickups.empty()) << c.name;
		EXPECT_TRUE(pads.isThere(pad)) << c.name;
		return;
	}
	ASSERT_EQ(pickups.size(), 1u) << c.name;
	EXPECT_EQ(pickups[0].car, 0u);
	EXPECT_EQ(pickups[0].pad, pad) << c.name;
	EXPECT_FLOAT_EQ(pickups[0].boost, c.given) << c.name;
	EXPECT_FALSE(pads.isThere(pad)) << c.name;
	// Only this pad went.
	for (std::size_t i = 0; i < BoostPads::kCount; ++i) {
		// Checks every pad, so a pickup that wrongly took a neighbour as well shows up here.
		EXPECT_EQ(pads.isThere(i), i != pad) << c.name << " pad " << i;
	}
}

// The edge cases set a small pad's reach at 144 and a big one's at 208, across and aslant. For
// example, (101, -101) is 142.8 from the centre and is taken, while (-102, 102) is 144.25 away and
// is not. The heights set 165 for a small pad and 168 for a big one.
INSTANTIATE_TEST_SUITE_P(EachKind, PadPickups,
	::testing::Values(PickupCase{"small, on it", 1024, 0, {0, 0, 17}, 33.3f, 12.0f},
		PickupCase{"big, on it", 3584, 0, {0, 0, 17}, 33.3f, 66.7f},
		PickupCase{"big, empty tank", -3072, 4096, {0, 0, 17}, 0.0f, 100.0f},
		PickupCase{"small, fills the tank", 0, -4240, {0, 0, 17}, 95.0f, 5.0f},
		PickupCase{"small, full tank", 0, 2816, {0, 0, 17}, 100.0f, 0.0f},
		PickupCase{"big, full tank", 3072, -4096, {0, 0, 17}, 100.0f, 0.0f},
		PickupCase{"small, inside its edge", -1788, 2300, {143.9f, 0, 17}, 0.0f, 12.0f},
		PickupCase{"small, past its edge", -1788, 2300, {0, -144.1f, 17}, 0.0f, 0.0f},
		PickupCase{"small, inside its edge aslant", 940, -3308, {101.0f, -101.0f, 17}, 0.0f, 12.0f},
		PickupCase{"small, past its edge aslant", 940, -3308, {-102.0f, 102.0f, 17}, 0.0f, 0.0f},
		PickupCase{"big, inside its edge", 3072, 4096, {-207.9f, 0, 17}, 50.0f, 50.0f},
		PickupCase{"big, past its edge", 3072, 4096, {0, 208.1f, 17}, 50.0f, 0.0f},
		PickupCase{"small, below its height", 2048, -1036, {0, 0, 164.9f}, 0.0f, 12.0f},
		PickupCase{"small, above its height", 2048, -1036, {0, 0, 165.1f}, 0.0f, 0.0f},
		PickupCase{"big, below its height", -3584, 0, {0, 0, 167.9f}, 0.0f, 100.0f},
		PickupCase{"big, higher than a small one reaches", 3584, 0, {0, 0, 166.0f}, 0.0f, 100.0f},
		PickupCase{"big, above its height", -3584, 0, {0, 0, 168.1f}, 0.0f, 0.0f}),
	test_names::ByName());

TEST(BoostPads, ComeBackAfterTheirRespawnTime) {
	struct Case {
		float x, y;
		int ticks;
	};
	// A small pad is away for 4 s (480 ticks) and a big one for 10 s (1200 ticks).
	for (const Case c : {Case{1024, 0, 4 * kTicksPerSecond}, Case{-3584, 0, 10 * kTicksPerSecond}}) {
		BoostPads pads(kTicksPerSecond);
		const std::size_t pad = padAt(c.x, c.y);
		EXPECT_EQ(pads.respawnTicks(pad), c.ticks);
		// A car that stays on the pad with an empty tank takes it each time it is back.
		const PadCar car{{c.x, c.y, 17}, 0.0f};
		std::vector<int> takenAt;
		// Runs a few ticks past the second return, so a pad that came back early or late would add
		// or shift an entry in takenAt.
		for (int t = 0; t <= 2 * c.ticks + 5; ++t) {
			if (!pads.tick({&car, 1}).empty()) {
				takenAt.push_back(t);
			}
			// The tick before the pad is due back, it is still away with one tick to go. On the
			// next tick it is there again and is taken at once.
			if (t == c.ticks - 1) {
				EXPECT_FALSE(pads.isThere(pad));
				EXPECT_EQ(pads.ticksUntilBack(pad), 1);
			}
		}
		EXPECT_EQ(takenAt, (std::vector<int>{0, c.ticks, 2 * c.ticks})) << c.x;
	}
}

TEST(BoostPads, TheFirstCarOverAPadTakesItAndEachCarItsOwn) {
	BoostPads pads(kTicksPerSecond);
	const PadCar cars[] = {
		{{-1024, 0, 17}, 100.0f}, // full: leaves it to the next car
		{{-1024 + 30, 0, 17}, 20.0f}, {{-1024 - 30, 0, 17}, 20.0f}, // too late
		{{0, 1024, 17}, 99.0f}, {{500, 500, 17}, 0.0f}, // on no pad
	};
	// Pickups come in the order of the cars. Car 0 has a full tank and passes over the pad at
	// -1024. Car 1 takes that pad, so car 2 finds it gone. Car 3 is at 99 and gets just 1.
	const auto pickups = pads.tick(cars);
	ASSERT_EQ(pickups.size(), 2u);
	EXPECT_EQ(pickups[0].car, 1u);
	EXPECT_EQ(pickups[0].pad, padAt(-1024, 0));
	EXPECT_FLOAT_EQ(pickups[0].boost, 12.0f);
	EXPECT_EQ(pickups[1].car, 3u);
	EXPECT_EQ(pickups[1].pad, padAt(0, 1024));
	EXPECT_FLOAT_EQ(pickups[1].boost, 1.0f);
	// The next tick nobody takes anything: both pads are away.
	EXPECT_TRUE(pads.tick(cars).empty());
	// reset brings every pad back, so the same cars take the same two pads again.
	pads.reset();
	EXPECT_EQ(pads.tick(cars).size(), 2u);
}

} // namespace

// The look-up by cells must leave out no pad a car is over, wherever round
// the pad's edge the car is, cell borders included.
TEST(BoostPads, ACarJustInsideAnyPadsEdgeTakesItFromEveryDirection) {
	for (std::size_t pad = 0; pad < BoostPads::kCount; ++pad) {
		const BoostPad& p = BoostPads::layout()[pad];
		// Stays 0.05 inside the edge. The 64 directions also cover the points where the edge
		// crosses a cell border.
		const float inside = p.kind().radius - 0.05f;
		for (int k = 0; k < 64; ++k) {
			const float angle = static_cast<float>(k) * (2.0f * 3.14159265f / 64.0f);
			// A fresh set each time, so the pad is always there to be taken.
			BoostPads pads(kTicksPerSecond);
			const PadCar car{{p.x + inside * std::cos(angle), p.y + inside * std::sin(angle), 17}, 0.0f};
			const auto pickups = pads.tick({&car, 1});
			ASSERT_EQ(pickups.size(), 1u) << "pad " << pad << " direction " << k;
			EXPECT_EQ(pickups[0].pad, pad) << "direction " << k;
		}
	}
}
