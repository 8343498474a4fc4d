#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sim/game/Orientation.h"
#include "sim/game/track/Autopilot.h"

using sim::game::Autopilot;
using sim::game::CarState;
using sim::game::Vec3;

namespace {

constexpr float kGravity = -650.0f;

// A straight of 5000 along +x, then a level half turn of radius 1000 to the
// left (towards +y), points 50 apart.
std::vector<Vec3> straightThenTurn() {
	std::vector<Vec3> line;
	for (int i = 0; i <= 100; ++i) {
		line.push_back({50.0f * static_cast<float>(i), 0.0f, 0.0f});
	}
	for (int i = 1; i <= 63; ++i) {
		const double a = std::numbers::pi * i / 63.0;
		line.push_back({5000.0f + static_cast<float>(1000.0 * std::sin(a)),
			static_cast<float>(1000.0 - 1000.0 * std::cos(a)), 0.0f});
	}
	return line;
}

CarState carAt(Vec3 location, float yaw, float speed) {
	CarState car;
	car.location = location;
	car.yaw = yaw;
	car.orientation = sim::game::quatOf(sim::game::axesOf(sim::game::Orientation{0.0f, yaw, 0.0f}));
	const float heading = yaw * sim::game::kRadiansPerUnit;
	car.velocity = {speed * std::cos(heading), speed * std::sin(heading), 0.0f};
	car.onGround = true;
	return car;
}

TEST(Autopilot, TheSpeedLimitComesFromTheTurnsAndTheBrakingBeforeThem) {
	const Autopilot pilot(straightThenTurn(), false, {});
	// In the turn: a = v² / r.
	const float inTurn = std::sqrt(Autopilot::kCornering * 1000.0f);
	EXPECT_NEAR(pilot.speedLimitAt(5000.0f + 1000.0f * std::numbers::pi_v<float> / 2.0f), inTurn, 0.03f * inTurn);
	// 2000 before it: what braking at kBraking loses over 2000.
	const float before = std::sqrt(inTurn * inTurn + 2.0f * Autopilot::kBraking * 2000.0f);
	EXPECT_NEAR(pilot.speedLimitAt(3000.0f), before, 0.03f * before);
	// At the start, far from the turn, faster than any car on the ground.
	EXPECT_GT(pilot.speedLimitAt(0.0f), 4000.0f);
}

TEST(Autopilot, SteersTowardsTheLineAndThrottlesTowardsTheSpeedAsked) {
	Autopilot pilot(straightThenTurn(), false, {1000.0f, false});
	// 200 off the line towards -y (the game's left, facing +x): a positive steer, towards +y.
	CarState car = carAt({1000.0f, -200.0f, 17.0f}, 0.0f, 500.0f);
	sim::game::CarControls c = pilot.drive(car, 1.0f / 120.0f, kGravity);
	EXPECT_GT(c.steer, 0.0f);
	EXPECT_EQ(c.yaw, c.steer); // as a stick does
	EXPECT_EQ(c.throttle, 1.0f); // 500 below the speed asked
	EXPECT_FALSE(c.boost); // not asked
	EXPECT_NEAR(pilot.along(), 1000.0f, 1.0f);
	EXPECT_NEAR(pilot.offLine(), 200.0f, 1.0f);
	// Too fast: the brakes.
	car = carAt({1100.0f, 0.0f, 17.0f}, 0.0f, 1500.0f);
	c = pilot.drive(car, 1.0f / 120.0f, kGravity);
	EXPECT_LT(c.throttle, 0.0f);
	EXPECT_NEAR(c.steer, 0.0f, 0.01f);
}

TEST(Autopilot, GivesUpOnACarThatStaysFarFromTheLine) {
	Autopilot pilot(straightThenTurn(), false, {});
	const CarState far = carAt({2000.0f, -(Autopilot::kLeftLineDistance + 100.0f), 17.0f}, 0.0f, 0.0f);
	const int ticks = static_cast<int>(Autopilot::kGivesUpSeconds * 120.0f);
	for (int i = 0; i < ticks; ++i) {
		pilot.drive(far, 1.0f / 120.0f, kGravity);
	}
	EXPECT_FALSE(pilot.gaveUp());
	// Back near the line for a tick: the count starts again.
	pilot.drive(carAt({2000.0f, -100.0f, 17.0f}, 0.0f, 0.0f), 1.0f / 120.0f, kGravity);
	for (int i = 0; i < ticks; ++i) {
		pilot.drive(far, 1.0f / 120.0f, kGravity);
	}
	EXPECT_FALSE(pilot.gaveUp());
	const sim::game::CarControls c = pilot.drive(far, 1.0f / 120.0f, kGravity);
	ASSERT_TRUE(pilot.gaveUp());
	EXPECT_EQ(c.throttle, 0.0f);
	EXPECT_EQ(c.steer, 0.0f);
}

} // namespace
