#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "sim/game/GameState.h"

namespace sim::game {

// Drives a car along a racing line as a driver would, by setting its
// controls: pure pursuit towards a point a look-ahead further along the line,
// throttle towards a speed no faster than the line's turns allow.
class Autopilot {
public:
	// The point steered at is this far ahead along the line, or as far as the
	// car goes in kLookAheadSeconds when that is further.
	static constexpr float kLookAhead = 400.0f; // uu
	static constexpr float kLookAheadSeconds = 0.3f;
	// Farther from the line than this for longer than kGivesUpSeconds, the car
	// has left it for good and the autopilot stops.
	static constexpr float kLeftLineDistance = 800.0f; // uu
	static constexpr float kGivesUpSeconds = 2.0f;
	// The speed limit along the line: no more than this across the line's
	// turns (seen from above), and braking at this before them.
	static constexpr float kCornering = 1300.0f; // uu/s²
	static constexpr float kBraking = 1800.0f; // uu/s²
	// Where the line bends away from the road (over a crest, off the top of
	// a wall), no faster than keeps the wheels on it, sqrt(a / curvature): a
	// is what holds the car to the road, the game's gravity into it and the
	// sticky force (|g| × (1.5 − |up.z|)), taken with the car's roof as the
	// road's up. A car in the air cannot steer. Only this share of it is
	// counted on: the road ahead is not where the roof is now.
	static constexpr float kHoldShare = 0.6f;
	// Throttle with no speed asked: the car's top speed on the ground
	// without boost, a little over it.
	static constexpr float kFullSpeed = 2400.0f; // uu/s
	// Full throttle this far below the speed wanted, less nearer to it.
	static constexpr float kThrottleSpan = 300.0f; // uu/s
	// Braking from this far over the speed wanted, fully this much further.
	static constexpr float kBrakeAfter = 100.0f; // uu/s
	static constexpr float kBrakeSpan = 3000.0f; // uu/s

	// Held up (below kStuckSpeed with the throttle down for kStuckSeconds,
	// against a rail), it backs off for kBackOffSeconds, steering the other way.
	static constexpr float kStuckSpeed = 100.0f; // uu/s
	static constexpr float kStuckSeconds = 1.0f;
	static constexpr float kBackOffSeconds = 1.0f;

	struct Settings {
		std::optional<float> speed; // uu/s; none: full throttle where the line allows
		bool boost = false; // boost where the line runs straight
	};

	// line: at least two points; closed when the last equals the first.
	Autopilot(std::vector<Vec3> line, bool closed, Settings settings);

	// The controls for the tick about to run, under gravity (uu/s², along
	// z). Once the car has left the line for good, nothing but coasting
	// (see gaveUp).
	CarControls drive(const CarState& car, float tickSeconds, float gravity);
	bool gaveUp() const { return gaveUp_; }
	// Where the car is along the line (uu from its first point) and how far
	// off it, as of the last drive.
	float along() const { return along_; }
	float offLine() const { return offLine_; }
	float length() const { return total_; }
	// The speed the line's turns allow at a distance along it, braking for
	// those ahead included.
	float speedLimitAt(float along) const;
	// The speed allowed where the car is by the line bending away from the
	// road ahead of it, braking included, for a car whose roof is up.
	float holdLimit(Vec3 up, float gravity, float speed) const;
	const Settings& settings() const { return settings_; }

private:
	struct Nearest {
		std::size_t segment = 0;
		float along = 0.0f;
		float distance = 0.0f;
	};
	Nearest nearestFrom(Vec3 at, std::size_t first, std::size_t count) const;
	Vec3 pointAt(float along) const;
	float wrap(float along) const;
	// The speed allowed at each point by the turns, braking included.
	void planSpeeds();

	std::vector<Vec3> points_;
	std::vector<float> at_; // distance along the line to each point
	std::vector<float> turnLimit_; // speed allowed at each point by the turn there
	std::vector<Vec3> bend_; // the line's curvature at each point, 1/uu, towards where it bends
	std::vector<float> limit_; // speed allowed at each point
	bool closed_;
	Settings settings_;
	float total_ = 0.0f;
	bool found_ = false;
	std::size_t segment_ = 0;
	float along_ = 0.0f;
	float offLine_ = 0.0f;
	float offSeconds_ = 0.0f;
	float stuckSeconds_ = 0.0f;
	float backingOff_ = 0.0f; // seconds of backing off left
	bool gaveUp_ = false;
};

} // namespace sim::game
