// Laps: a car moved through the gates at a known speed gives exact times;
// gates out of turn or crossed backwards change nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "sim/game/VecMath.h"
#include "sim/game/track/LapTimer.h"

namespace {

using sim::game::crossingFraction;
using sim::game::LapTimer;
using sim::game::TrackGate;
using sim::game::Vec3;

// A gate 800 wide and 350 high around centre, facing along forward
// (horizontal), its corners wound as the track files wind them.
TrackGate gateAt(Vec3 centre, Vec3 forward) {
	const Vec3 up{0, 0, 1};
	const Vec3 side = cross(up, forward);
	return {{centre - side * 400 - up * 50, centre + side * 400 - up * 50, centre + side * 400 + up * 300,
		centre - side * 400 + up * 300}};
}

struct Segment {
	const char* what;
	TrackGate gate;
	Vec3 from, to;
	std::optional<double> fraction;
};

void PrintTo(const Segment& s, std::ostream* out) {
	*out << s.what;
}

class GateCrossing : public ::testing::TestWithParam<Segment> {};

TEST_P(GateCrossing, IsFoundWhereThePathMeetsTheQuad) {
	const Segment& s = GetParam();
	const std::optional<double> t = crossingFraction(s.gate, s.from, s.to);
	ASSERT_EQ(t.has_value(), s.fraction.has_value());
	if (t) {
		EXPECT_DOUBLE_EQ(*t, *s.fraction);
	}
}

const TrackGate kAlongX = gateAt({1000, 0, 0}, {1, 0, 0});
// Turned and tilted: facing (0.6, 0.8, 0) in a plane through (5000, -3000, 200).
const TrackGate kTurned = {
	{Vec3{5000, -3000, 100} + Vec3{0.8f, -0.6f, 0} * 400, Vec3{5000, -3000, 100} + Vec3{-0.8f, 0.6f, 0} * 400,
		Vec3{5000, -3000, 400} + Vec3{-0.8f, 0.6f, 0} * 400, Vec3{5000, -3000, 400} + Vec3{0.8f, -0.6f, 0} * 400}};

INSTANTIATE_TEST_SUITE_P(Table, GateCrossing,
	::testing::Values(Segment{"through the middle", kAlongX, {990, 0, 17}, {1010, 0, 17}, 0.5},
		Segment{"through the middle backwards", kAlongX, {1010, 0, 17}, {990, 0, 17}, std::nullopt},
		Segment{"beside it", kAlongX, {990, 450, 17}, {1010, 450, 17}, std::nullopt},
		Segment{"over it", kAlongX, {990, 0, 310}, {1010, 0, 310}, std::nullopt},
		Segment{"through its edge, slanted", kAlongX, {996, 395, 17}, {1004, 405, 17}, 0.5},
		Segment{"just past its edge, slanted", kAlongX, {996, 396, 17}, {1004, 406, 17}, std::nullopt},
		Segment{"ending on its plane", kAlongX, {985, 0, 17}, {1000, 0, 17}, 1.0},
		Segment{"starting on its plane", kAlongX, {1000, 0, 17}, {1015, 0, 17}, std::nullopt},
		Segment{"along its plane", kAlongX, {1000, -100, 17}, {1000, 100, 17}, std::nullopt},
		Segment{"a turned gate", kTurned, {5000 - 0.6f * 30, -3000 - 0.8f * 30, 200},
			{5000 + 0.6f * 10, -3000 + 0.8f * 10, 200}, 0.75}),
	[](const ::testing::TestParamInfo<Segment>& param) {
		std::string name;
		for (const char c : std::string(param.param.what)) {
			name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
		}
		return name;
	});

// A square of side 1200 driven anticlockwise at 1200 uu/s (10 uu a tick),
// from its corner at the origin; four gates along it, each facing the way
// the car goes.
constexpr float kSide = 1200.0f;
constexpr float kStep = 10.0f;

Vec3 onSquare(float s) {
	s = std::fmod(s, 4 * kSide);
	if (s < kSide) {
		return {s, 0, 17};
	}
	if (s < 2 * kSide) {
		return {kSide, s - kSide, 17};
	}
	if (s < 3 * kSide) {
		return {3 * kSide - s, kSide, 17};
	}
	return {0, 4 * kSide - s, 17};
}

std::vector<TrackGate> squareGates() {
	return {gateAt({105, 0, 0}, {1, 0, 0}), gateAt({kSide, 405, 0}, {0, 1, 0}), gateAt({600, kSide, 0}, {-1, 0, 0}),
		gateAt({0, kSide - 305.5f, 0}, {0, -1, 0})};
}

TEST(LapTimer, ACarAtAKnownSpeedGivesTheExactLapAndSectorTimes) {
	LapTimer timer(squareGates());
	std::vector<LapTimer::Crossing> crossings;
	// Two laps and a little: gate_0 at 105, 4905 and 9705 uu.
	for (int k = 0; k < 1000; ++k) {
		for (const auto& c :
			timer.tick(onSquare(kStep * static_cast<float>(k)), onSquare(kStep * static_cast<float>(k + 1)))) {
			crossings.push_back(c);
		}
	}
	ASSERT_EQ(crossings.size(), 9u);
	EXPECT_EQ(crossings[0].gate, 0);
	EXPECT_DOUBLE_EQ(crossings[0].seconds, 10.5 / 120);
	EXPECT_FALSE(crossings[0].sector);
	EXPECT_FALSE(crossings[0].lap);
	// gate_2 is met exactly at the end of tick 300.
	EXPECT_DOUBLE_EQ(crossings[2].seconds, 300.0 / 120);
	ASSERT_TRUE(crossings[4].lap);
	EXPECT_EQ(*crossings[4].lap, 4.0);
	EXPECT_EQ(timer.laps(), 2);
	EXPECT_EQ(timer.lastLap(), 4.0);
	EXPECT_EQ(timer.bestLap(), 4.0);
	// From gate to gate: 1500, 1395, 905.5 and 999.5 uu at 1200 uu/s.
	const std::vector<double> sectors = timer.lastLapSectors();
	ASSERT_EQ(sectors.size(), 4u);
	const double want[] = {1500.0 / 1200, 1395.0 / 1200, 905.5 / 1200, 999.5 / 1200};
	for (std::size_t i = 0; i < 4; ++i) {
		EXPECT_NEAR(sectors[i], want[i], 1e-12) << "sector " << i;
	}
	EXPECT_TRUE(timer.sectors().empty());
	EXPECT_EQ(timer.nextGate(), 1);
}

// Drives one step through the middle of a gate, the way it faces or back.
void through(LapTimer& timer, const TrackGate& gate, bool backwards = false) {
	const Vec3 centre = (gate.corners[0] + gate.corners[2]) * 0.5f;
	const Vec3 facing = cross(gate.corners[2] - gate.corners[0], gate.corners[3] - gate.corners[1]);
	const Vec3 step = facing * (5.0f / length(facing));
	if (backwards) {
		timer.tick(centre + step, centre - step);
	} else {
		timer.tick(centre - step, centre + step);
	}
}

void wait(LapTimer& timer, int ticks) {
	for (int k = 0; k < ticks; ++k) {
		timer.tick({-5000, -5000, 17}, {-5000, -5000, 17});
	}
}

TEST(LapTimer, GatesCrossedOutOfTurnDoNotCount) {
	const std::vector<TrackGate> gates = squareGates();
	LapTimer timer(gates);
	// Before the start, checkpoints mean nothing.
	through(timer, gates[1]);
	through(timer, gates[2]);
	EXPECT_FALSE(timer.lapStarted());
	through(timer, gates[0]);
	EXPECT_EQ(timer.nextGate(), 1);
	// A short cut past gate_1 to gate_2 and on to the line.
	through(timer, gates[2]);
	through(timer, gates[3]);
	through(timer, gates[0]);
	EXPECT_EQ(timer.laps(), 0);
	EXPECT_EQ(timer.nextGate(), 1);
	// Then the whole lap in order.
	for (const int g : {1, 2, 3, 0}) {
		through(timer, gates[static_cast<std::size_t>(g)]);
	}
	EXPECT_EQ(timer.laps(), 1);
	EXPECT_EQ(timer.lastLapSectors().size(), 4u);
}

TEST(LapTimer, ACarCrossingBackOverAGateKeepsTheFirstCrossing) {
	const std::vector<TrackGate> gates = squareGates();
	LapTimer timer(gates);
	through(timer, gates[0]); // tick 0, at 0.5
	wait(timer, 99);
	through(timer, gates[1]); // tick 100
	// Back over gate_1 and forwards again: still the first crossing's time.
	wait(timer, 10);
	through(timer, gates[1], true);
	wait(timer, 10);
	through(timer, gates[1]);
	wait(timer, 77);
	through(timer, gates[2]); // tick 200
	wait(timer, 99);
	through(timer, gates[3]); // tick 300
	// Backwards over the line, after every checkpoint: no lap.
	wait(timer, 49);
	through(timer, gates[0], true); // tick 350
	EXPECT_EQ(timer.laps(), 0);
	EXPECT_EQ(timer.nextGate(), 0);
	wait(timer, 49);
	through(timer, gates[0]); // tick 400
	EXPECT_EQ(timer.laps(), 1);
	EXPECT_DOUBLE_EQ(*timer.lastLap(), 400.0 / 120);
	const std::vector<double> want = {100.0 / 120, 100.0 / 120, 100.0 / 120, 100.0 / 120};
	EXPECT_EQ(timer.lastLapSectors(), want);
}

// A path that runs through two gates in one tick (gates close together, or
// a long step) counts both, in order, each where the path meets it.
TEST(LapTimer, OneTickThroughTwoGatesCountsBoth) {
	const std::vector<TrackGate> gates = {gateAt({100, 0, 0}, {1, 0, 0}), gateAt({140, 0, 0}, {1, 0, 0}),
		gateAt({5000, 0, 0}, {1, 0, 0})};
	LapTimer timer(gates);
	const auto& crossed = timer.tick({80, 0, 17}, {160, 0, 17});
	ASSERT_EQ(crossed.size(), 2u);
	EXPECT_EQ(crossed[0].gate, 0);
	EXPECT_DOUBLE_EQ(crossed[0].seconds, 0.25 / 120);
	EXPECT_EQ(crossed[1].gate, 1);
	EXPECT_DOUBLE_EQ(crossed[1].seconds, 0.75 / 120);
	EXPECT_DOUBLE_EQ(*crossed[1].sector, 0.5 / 120);
	// A gate passed against its facing on the same path stops nothing, and
	// the last gate, once crossed alone, needs gate_0 again for the lap.
	EXPECT_TRUE(timer.tick({160, 0, 17}, {100, 0, 17}).empty());
	EXPECT_EQ(timer.tick({4990, 0, 17}, {5010, 0, 17}).size(), 1u);
	EXPECT_EQ(timer.nextGate(), 0);
	EXPECT_EQ(timer.laps(), 0);
}

TEST(LapTimer, KeepsTheBestLapBesideTheLast) {
	const std::vector<TrackGate> gates = squareGates();
	LapTimer timer(gates);
	through(timer, gates[0]);
	for (const int lapTicks : {500, 300, 400}) {
		for (const int g : {1, 2, 3}) {
			wait(timer, lapTicks / 4 - 1);
			through(timer, gates[static_cast<std::size_t>(g)]);
		}
		wait(timer, lapTicks / 4 - 1);
		through(timer, gates[0]);
	}
	EXPECT_EQ(timer.laps(), 3);
	EXPECT_DOUBLE_EQ(*timer.lastLap(), 400.0 / 120);
	EXPECT_DOUBLE_EQ(*timer.bestLap(), 300.0 / 120);
}

} // namespace
