/*
 * Checks the conversions between angle orientations, in units where 65536 make one turn, and the
 * car's forward, left and up axes. The axes must be orthonormal and right-handed, must convert
 * back to the same angles, and must survive a trip through a quaternion. Further tests pin down
 * the straight-up case, a rotation about the roof, angle wrapping, and how angles written onto a
 * CarState are read before and after takeRotation and showRotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "sim/game/Arena.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "tests/support/CaseName.h"

using namespace sim::game;

namespace sim::game {
// Declared in sim::game so that googletest finds it for Orientation parameters by
// argument-dependent lookup.
void PrintTo(const Orientation& o, std::ostream* out) {
	*out << "pitch " << o.pitch << ", yaw " << o.yaw << ", roll " << o.roll;
}
} // namespace sim::game

namespace {

class RoundTrip : public ::testing::TestWithParam<Orientation> {};

TEST_P(RoundTrip, AnglesComeBackFromTheAxes) {
	const Orientation o = GetParam();
	const CarAxes axes = axesOf(o);
	EXPECT_NEAR(length(axes.forward), 1.0f, 1e-5f);
	EXPECT_NEAR(dot(axes.forward, axes.up), 0.0f, 1e-5f);
	EXPECT_NEAR(dot(axes.forward, axes.left), 0.0f, 1e-5f);
	// Right-handed: forward × left is up.
	const Vec3 up = cross(axes.forward, axes.left);
	EXPECT_NEAR(dot(up, axes.up), 1.0f, 1e-5f);

	const Orientation back = orientationOf(axes);
	// One unit is about 0.0055°, enough slack for float rounding through the trigonometry.
	EXPECT_NEAR(back.pitch, o.pitch, 1.0f);
	EXPECT_NEAR(back.yaw, o.yaw, 1.0f);
	EXPECT_NEAR(back.roll, o.roll, 1.0f);
}

// The cases include a quarter-turn yaw, a pitch of −15000 (about −82°), and a roll of 32000 close
// to the half-turn boundary.
INSTANTIATE_TEST_SUITE_P(Angles, RoundTrip,
	::testing::Values(Orientation{0, 0, 0}, Orientation{0, 16384, 0}, Orientation{8000, -12000, 3000},
		Orientation{-15000, 30000, -25000}, Orientation{1000, 0, 32000}),
	[](const auto& test) {
		const Orientation& o = test.param;
		return test_names::caseName("pitch " + test_names::number(o.pitch) + " yaw " + test_names::number(o.yaw)
			+ " roll " + test_names::number(o.roll));
	});

TEST(Orientation, NoseVectorMatchesTheForwardSpeedFormula) {
	CarState car;
	car.pitch = 4000.0f;
	car.yaw = -7000.0f;
	car.roll = 11000.0f;
	const Vec3 expected = forwardVector(car);
	const Vec3 nose = axesOf(Orientation{car.pitch, car.yaw, car.roll}).forward;
	EXPECT_NEAR(nose.x, expected.x, 1e-5f);
	EXPECT_NEAR(nose.y, expected.y, 1e-5f);
	EXPECT_NEAR(nose.z, expected.z, 1e-5f);
}

TEST(Orientation, StraightUpStillHasAHeading) {
	const Orientation back = orientationOf(axesOf(Orientation{16384.0f, 5000.0f, 0.0f}));
	EXPECT_NEAR(back.pitch, 16384.0f, 1.0f);
	// Pitch 16384 points the nose straight up, where forward alone no longer fixes yaw, yet yaw
	// must still come back within 2 units.
	EXPECT_NEAR(back.yaw, 5000.0f, 2.0f);
}

TEST(Orientation, AQuarterTurnAboutTheRoofIsAQuarterTurnOfYaw) {
	const CarAxes turned = rotateAxes(axesOf(Orientation{0, 0, 0}), {0.0f, 0.0f, 3.14159265f / 2.0f});
	EXPECT_NEAR(orientationOf(turned).yaw, 16384.0f, 1.0f);
}

TEST(Orientation, WrapKeepsAnglesInOneTurn) {
	// One turn is 65536, so 40000 comes back as −25536 and −40000 as 25536, keeping results within
	// half a turn of zero. 200000 needs three whole turns removed.
	EXPECT_FLOAT_EQ(wrapUnits(40000.0f), 40000.0f - 65536.0f);
	EXPECT_FLOAT_EQ(wrapUnits(-40000.0f), 65536.0f - 40000.0f);
	EXPECT_FLOAT_EQ(wrapUnits(200000.0f), 200000.0f - 3 * 65536.0f);
	EXPECT_FLOAT_EQ(wrapUnits(1234.0f), 1234.0f);
}

TEST_P(RoundTrip, AQuaternionHoldsTheSameAxes) {
	const CarAxes axes = axesOf(GetParam());
	const CarAxes back = axesOf(quatOf(axes));
	for (const auto& [a, b] :
		{std::pair{axes.forward, back.forward}, std::pair{axes.left, back.left}, std::pair{axes.up, back.up}}) {
		EXPECT_NEAR(a.x, b.x, 1e-5f);
		EXPECT_NEAR(a.y, b.y, 1e-5f);
		EXPECT_NEAR(a.z, b.z, 1e-5f);
	}
}

TEST(CarRotation, AnglesSetFromOutsideAreTheRotationUntilATickShowsIt) {
	CarState car;
	car.yaw = 16384.0f;
	EXPECT_FALSE(rotationShown(car));
	// Before any take, carAxes follows the angles: yaw 16384, a quarter turn, points the nose
	// along +y.
	EXPECT_NEAR(carAxes(car).forward.y, 1.0f, 1e-6f);
	takeRotation(car);
	showRotation(car);
	EXPECT_TRUE(rotationShown(car));
	EXPECT_NEAR(car.yaw, 16384.0f, 0.01f);
	// Written again from outside: taken in at the next tick, the angles meanwhile.
	car.pitch = 8192.0f;
	EXPECT_FALSE(rotationShown(car));
	// Pitch 8192 is an eighth turn, 45°, so the nose rises by sin(π/4) ≈ 0.707.
	EXPECT_NEAR(carAxes(car).forward.z, std::sin(3.14159265f / 4.0f), 1e-5f);
	takeRotation(car);
	EXPECT_NEAR(axesOf(car.orientation).forward.z, std::sin(3.14159265f / 4.0f), 1e-5f);
}

} // namespace
