#include "tools/trackmaker/ShippedTracks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace trackmaker {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Every road: 1000 uu between the rails (a car is 84 wide and 118 long),
// rails of 200, and every turn wider than the car's full-lock circle at
// full throttle (a radius of about 700 at 1410 uu/s).
constexpr double kWidth = 1000.0;
constexpr double kRail = 200.0;

// The wall's band: a transition of radius 400 into a straight part of
// 1400, so a vertical wall whose top is 1800 over the road; the racing line
// runs 500 up the straight part, 900 over the road.
constexpr double kWallRadius = 400.0;
constexpr double kBandArc = kWallRadius * std::numbers::pi / 2.0;
constexpr double kBandWall = 1400.0;
constexpr double kLineOnWall = kWidth / 2.0 + kBandArc + 500.0;

RoadShape plainRoad() {
	return {kWidth, kRail, 0, 0.0, 0.0};
}

// The wall on the outside of a road that turns towards +lateral.
RoadShape roadWithWall() {
	return {kWidth, kRail, -1, kBandArc, kBandWall};
}

Section withBank(Section s, double degrees) {
	s.bank = degrees * kDegree;
	return s;
}

// A turn banked by bankDegrees towards its inside (0: level): the bank eased
// in over `ease` before it and out over `ease` after it; a gate at its
// middle when asked.
void bankedTurn(Road& road, double degrees, double radius, double bankDegrees, double ease, bool gateAtApex) {
	const double inward = degrees < 0.0 ? -bankDegrees : bankDegrees;
	road.straight(ease, withBank(road.here().section, inward));
	if (gateAtApex) {
		road.turn(degrees / 2.0, radius).gate().turn(degrees / 2.0, radius);
	} else {
		road.turn(degrees, radius);
	}
	road.straight(ease, withBank(road.here().section, 0.0));
}

// The band laid beside the road, the racing line moved onto it, the band
// bent up into a vertical wall and held there (a gate half way), then all
// undone in the opposite order.
void wallSection(Road& road, double taper, double shift, double rise, double hold) {
	Section s = road.here().section;
	s.band = 1.0;
	road.straight(taper, s);
	s.lineAt = kLineOnWall;
	road.straight(shift, s);
	s.bend = std::numbers::pi / 2.0;
	road.straight(rise, s);
	road.straight(hold / 2.0).gate().straight(hold / 2.0);
	s.bend = 0.0;
	road.straight(rise, s);
	s.lineAt = 0.0;
	road.straight(shift, s);
	s.band = 0.0;
	road.straight(taper, s);
}

// Up a kicker to a rounded lip, across a table at the lip's height, and
// down a landing slope to the height the kicker started from.
void jump(Road& road) {
	const double base = road.here().at.z;
	road.bend(20.0, 2000.0).straight(1000.0).bend(0.0, 400.0);
	road.straight(1200.0);
	road.climb(base - road.here().at.z, 15.0, 1500.0, 2000.0);
}

// How much straight on makes the road reach `target` along one axis after
// `rest` is laid: worked out on a copy.
double straightToReach(const Road& road, const auto& rest, double V3::*axis, double target) {
	Road ahead = road;
	rest(ahead);
	const V3 heading = frameOf(road.here()).forward;
	const double along = heading.*axis;
	if (std::fabs(along) < 0.5) {
		throw std::logic_error("the road heads across the axis it is to close along");
	}
	return (target - ahead.here().at.*axis) / along;
}

// Rounding leaves a few billionths where nothing is needed: no station
// for them, which would lie on the one before.
constexpr double kNothing = 0.01;

void padded(Road& road, double length) {
	if (length < -kNothing) {
		throw std::logic_error("a road that overshoots its start by " + std::to_string(-length) + " uu");
	}
	if (length > kNothing) {
		road.straight(length);
	}
}

Road hill() {
	Road r(plainRoad());
	// Out: three climbs, each 4000 long at its slope, with level road
	// after each.
	r.straight(1000.0).gate().straight(1500.0);
	r.slope(10.0, 4000.0, 4000.0).straight(1000.0).gate().straight(1000.0);
	r.slope(20.0, 4000.0, 4000.0).straight(1000.0).gate().straight(1000.0);
	r.slope(30.0, 4000.0, 4000.0).straight(1000.0).gate().straight(500.0);
	r.turn(180.0, 1500.0);
	// Back: the same road the other way, beside the first.
	r.straight(500.0).gate().straight(1000.0);
	r.slope(-30.0, 4000.0, 4000.0).straight(1000.0).gate().straight(1000.0);
	r.slope(-20.0, 4000.0, 4000.0).straight(1000.0).gate().straight(1000.0);
	r.slope(-10.0, 4000.0, 4000.0).straight(2500.0);
	r.turn(180.0, 1500.0);
	return r;
}

Road banked() {
	Road r(plainRoad());
	const auto turn = [](Road& road) { bankedTurn(road, 180.0, 2500.0, 35.0, 1500.0, true); };
	r.straight(1000.0).gate().straight(2000.0);
	turn(r);
	r.straight(1500.0).gate().straight(1500.0);
	turn(r);
	padded(r,
		straightToReach(
			r, [](Road&) {}, &V3::x, 0.0));
	return r;
}

Road wallride() {
	Road r(roadWithWall());
	r.straight(1000.0).gate().straight(1000.0);
	wallSection(r, 3000.0, 1500.0, 4000.0, 3000.0);
	r.straight(1000.0).gate().straight(1000.0);
	r.turn(180.0, 2500.0);
	const double back = straightToReach(
		r, [](Road& road) { road.turn(180.0, 2500.0); }, &V3::x, 0.0);
	r.straight(back / 2.0).gate();
	padded(r, back / 2.0);
	r.turn(180.0, 2500.0);
	return r;
}

Road ramp() {
	Road r(plainRoad());
	r.straight(1000.0).gate().straight(2000.0);
	jump(r);
	r.straight(1500.0).gate().straight(1500.0);
	r.turn(180.0, 2000.0);
	const double back = straightToReach(
		r, [](Road& road) { road.turn(180.0, 2000.0); }, &V3::x, 0.0);
	r.straight(back / 2.0).gate();
	padded(r, back / 2.0);
	r.turn(180.0, 2000.0);
	return r;
}

// A rectangle of four banked turns: a climb on its first side, the wall on
// its second, the jump and the way back down on its third, a chicane on its
// fourth.
Road circuit() {
	Road r(roadWithWall());
	const auto corner = [](Road& road) { bankedTurn(road, 90.0, 3000.0, 30.0, 1500.0, false); };
	r.straight(1000.0).gate().straight(2000.0);
	r.slope(12.0, 5000.0, 3000.0).straight(1500.0).gate().straight(1500.0);
	corner(r);

	r.straight(1000.0).gate().straight(500.0);
	wallSection(r, 2500.0, 1200.0, 2500.0, 2000.0);
	r.straight(1000.0).gate().straight(1000.0);
	corner(r);

	const auto sideThree = [](Road& road) {
		road.straight(1500.0);
		jump(road);
		road.straight(1500.0).gate().straight(1500.0);
		road.slope(-12.0, 5000.0, 3000.0);
	};
	const auto chicane = [](Road& road) {
		road.straight(1500.0).turn(20.0, 3000.0).straight(1000.0).turn(-40.0, 3000.0).straight(1000.0);
		road.turn(20.0, 3000.0).straight(1500.0).gate();
	};
	// The third side padded to the first's length, the fourth to the
	// second's, so that the road comes back to its start.
	const double third = straightToReach(
		r,
		[&](Road& road) {
			sideThree(road);
			corner(road);
			chicane(road);
			corner(road);
		},
		&V3::x, 0.0);
	sideThree(r);
	if (third > kNothing) {
		r.straight(third);
	}
	corner(r);
	chicane(r);
	padded(r, straightToReach(r, corner, &V3::y, 0.0));
	corner(r);
	padded(r,
		straightToReach(
			r, [](Road&) {}, &V3::x, 0.0));
	return r;
}

} // namespace

std::vector<ShippedTrack> shippedTracks() {
	const std::string made = "Made by tools/trackmaker (ninja make-tracks). Units uu, z up.";
	return {
		{"hill", {"hill: a straight road with 10, 20 and 30 degree climbs, and beside it the way back down.", made},
			modelOf(hill())},
		{"banked", {"banked: an oval whose two half turns are banked 35 degrees.", made}, modelOf(banked())},
		{"wallride", {"wallride: an oval; on one straight its outer side rises into a vertical wall and back.", made},
			modelOf(wallride())},
		{"ramp", {"ramp: an oval with a jump: a kicker, a table and a landing slope.", made}, modelOf(ramp())},
		{"circuit",
			{"circuit: a closed circuit of about 100,000 uu with a climb, banked turns, a wall section, a jump and a "
			 "chicane.",
				made},
			modelOf(circuit())},
	};
}

} // namespace trackmaker
