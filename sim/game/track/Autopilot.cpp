#include "sim/game/track/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "sim/game/Figures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game {

namespace {

// Faster than any car goes: no limit.
constexpr float kNoLimit = 1.0e5f;

Vec3 level(Vec3 v) {
	return {v.x, v.y, 0.0f};
}

// The turn between two directions seen from above, radians.
float turnBetween(Vec3 a, Vec3 b) {
	const Vec3 la = level(a);
	const Vec3 lb = level(b);
	const float la2 = dot(la, la);
	const float lb2 = dot(lb, lb);
	if (la2 < 1e-6f || lb2 < 1e-6f) {
		return 0.0f;
	}
	const float crossZ = la.x * lb.y - la.y * lb.x;
	return std::fabs(std::atan2(crossZ, dot(la, lb)));
}

} // namespace

Autopilot::Autopilot(std::vector<Vec3> line, bool closed, Settings settings)
	: points_(std::move(line)), closed_(closed), settings_(settings) {
	at_.assign(points_.size(), 0.0f);
	for (std::size_t i = 1; i < points_.size(); ++i) {
		at_[i] = at_[i - 1] + game::length(points_[i] - points_[i - 1]);
	}
	total_ = at_.empty() ? 0.0f : at_.back();
	const std::size_t n = points_.size();
	turnLimit_.assign(n, kNoLimit);
	bend_.assign(n, Vec3{});
	if (n >= 3) {
		// A closed line's last point is its first: its neighbours wrap round.
		for (std::size_t i = 0; i < n; ++i) {
			if ((i == 0 || i == n - 1) && !closed_) {
				continue;
			}
			const std::size_t before = i == 0 || i == n - 1 ? n - 2 : i - 1;
			const std::size_t after = i == 0 || i == n - 1 ? 1 : i + 1;
			const Vec3 in = points_[i] - points_[before];
			const Vec3 out = points_[after] - points_[i];
			const float inRun = game::length(level(in));
			const float outRun = game::length(level(out));
			const float span = 0.5f * (inRun + outRun);
			const float turn = turnBetween(in, out);
			if (span > 1e-3f && turn > 1e-6f) {
				// A densely sampled curve's curvature is its turn over the
				// span; a sparse line's corner (a few points, turns of 90°)
				// is no rounder than the arc that meets both its sides within
				// the shorter of them.
				const float curvature = std::max(turn / span, std::tan(0.5f * turn) / std::min(inRun, outRun));
				turnLimit_[i] = std::min(kNoLimit, std::sqrt(kCornering / curvature));
			}
			const float run = 0.5f * (game::length(in) + game::length(out));
			if (run > 1e-3f) {
				bend_[i] = (normalized(out) - normalized(in)) * (1.0f / run);
			}
		}
	}
	planSpeeds();
}

void Autopilot::planSpeeds() {
	const std::size_t n = points_.size();
	limit_ = turnLimit_;
	if (n < 2) {
		return;
	}
	// Braking before each limit: backwards from every point, round twice on
	// a closed line so the turns after its end brake the start.
	const int rounds = closed_ ? 2 : 1;
	for (int r = 0; r < rounds; ++r) {
		for (std::size_t k = n - 1; k-- > 0;) {
			const float run = at_[k + 1] - at_[k];
			limit_[k] = std::min(limit_[k], std::sqrt(limit_[k + 1] * limit_[k + 1] + 2.0f * kBraking * run));
		}
		if (closed_) {
			limit_[n - 1] = std::min(limit_[n - 1], limit_[0]);
		}
	}
	if (closed_) {
		limit_[0] = std::min(limit_[0], limit_[n - 1]);
	}
}

float Autopilot::wrap(float along) const {
	if (!closed_ || total_ <= 0.0f) {
		return std::clamp(along, 0.0f, total_);
	}
	along = std::fmod(along, total_);
	return along < 0.0f ? along + total_ : along;
}

Vec3 Autopilot::pointAt(float along) const {
	along = wrap(along);
	const auto it = std::upper_bound(at_.begin(), at_.end(), along);
	const std::size_t i = it == at_.begin() ? 1 : std::min<std::size_t>(it - at_.begin(), points_.size() - 1);
	const float run = at_[i] - at_[i - 1];
	const float t = run > 0.0f ? (along - at_[i - 1]) / run : 0.0f;
	return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

float Autopilot::speedLimitAt(float along) const {
	if (points_.size() < 2) {
		return kNoLimit;
	}
	along = wrap(along);
	const auto it = std::upper_bound(at_.begin(), at_.end(), along);
	const std::size_t i = it == at_.begin() ? 1 : std::min<std::size_t>(it - at_.begin(), points_.size() - 1);
	const float run = at_[i] - at_[i - 1];
	const float t = run > 0.0f ? (along - at_[i - 1]) / run : 0.0f;
	return limit_[i - 1] + (limit_[i] - limit_[i - 1]) * t;
}

float Autopilot::holdLimit(Vec3 up, float gravity, float speed) const {
	const std::size_t n = points_.size();
	if (n < 3) {
		return kNoLimit;
	}
	const float g = std::fabs(gravity);
	// Never nothing at all: a car on a ceiling is not held, but is not to stop.
	const float hold = kHoldShare * std::max(g * (1.5f - std::fabs(up.z)) - gravity * up.z, 0.1f * g + 1.0f);
	// As far ahead as the car needs to brake from its speed, and a little more.
	const float reach = std::max(speed, 0.0f) * std::max(speed, 0.0f) / (2.0f * kBraking) + 500.0f;
	float allowed = kNoLimit;
	std::size_t i = segment_ + 1;
	for (std::size_t k = 0; k < n; ++k, ++i) {
		if (i >= n) {
			if (!closed_) {
				break;
			}
			i = 1;
		}
		float ahead = at_[i] - along_;
		if (ahead < 0.0f) {
			ahead += total_;
		}
		if (ahead > reach) {
			break;
		}
		const float away = -dot(bend_[i], up);
		if (away > 1e-6f) {
			const float v = std::sqrt(hold / away);
			allowed = std::min(allowed, std::sqrt(v * v + 2.0f * kBraking * ahead));
		}
	}
	return allowed;
}

Autopilot::Nearest Autopilot::nearestFrom(Vec3 at, std::size_t first, std::size_t count) const {
	const std::size_t segments = points_.size() - 1;
	Nearest best;
	best.distance = std::numeric_limits<float>::infinity();
	for (std::size_t k = 0; k < count; ++k) {
		std::size_t s = first + k;
		if (s >= segments) {
			if (!closed_) {
				break;
			}
			s %= segments;
		}
		const Vec3 a = points_[s];
		const Vec3 ab = points_[s + 1] - a;
		const float ab2 = dot(ab, ab);
		const float t = ab2 > 0.0f ? std::clamp(dot(at - a, ab) / ab2, 0.0f, 1.0f) : 0.0f;
		const float d = game::length(at - (a + ab * t));
		if (d < best.distance) {
			best = {s, at_[s] + (at_[s + 1] - at_[s]) * t, d};
		}
	}
	return best;
}

CarControls Autopilot::drive(const CarState& car, float tickSeconds, float gravity) {
	CarControls c;
	if (gaveUp_ || points_.size() < 2) {
		return c;
	}

	const std::size_t segments = points_.size() - 1;
	Nearest here;
	if (!found_) {
		here = nearestFrom(car.location, 0, segments);
		found_ = true;
	} else {
		// Near where it was: a line that comes back beside itself is not
		// taken for the stretch the car is on.
		constexpr std::size_t kBack = 8, kAhead = 64;
		const std::size_t from = closed_ ? (segment_ + segments - std::min(kBack, segments)) % segments
										 : segment_ - std::min(kBack, segment_);
		here = nearestFrom(car.location, from, std::min(segments, kBack + kAhead));
	}
	segment_ = here.segment;
	along_ = here.along;
	offLine_ = here.distance;
	offSeconds_ = offLine_ > kLeftLineDistance ? offSeconds_ + tickSeconds : 0.0f;
	if (offSeconds_ > kGivesUpSeconds) {
		gaveUp_ = true;
		return c;
	}

	const CarAxes axes = carAxes(car);
	const float speed = dot(car.velocity, axes.forward);
	const float ahead = std::max(kLookAhead, std::fabs(speed) * kLookAheadSeconds);
	const Vec3 d = pointAt(along_ + ahead) - car.location;
	const float x = dot(d, axes.forward);
	const float y = dot(d, axes.left);
	float steer = y >= 0.0f ? 1.0f : -1.0f;
	if (x > 0.0f) {
		// Pure pursuit: the arc through the car and the target point, and the
		// front wheels' angle that drives it, over full lock at this speed.
		const figures::Body& body = car::bodyOf(car);
		const float wheelbase = body.front.x - body.back.x;
		const float curvature = 2.0f * y / (x * x + y * y);
		const float angle = std::atan(curvature * wheelbase);
		const float lock = figures::sample(figures::kSteerAngle, std::fabs(speed));
		steer = std::clamp(angle / lock, -1.0f, 1.0f);
	}
	c.steer = steer;
	c.yaw = steer;

	const float allowed = std::min({speedLimitAt(along_), speedLimitAt(along_ + std::max(speed, 0.0f) * 0.25f),
		holdLimit(axes.up, gravity, speed)});
	const float wanted = settings_.speed ? std::min(*settings_.speed, allowed) : allowed;
	const float short_ = wanted - speed;
	if (short_ > 0.0f) {
		// In proportion: a setting that multiplies the speed every tick the
		// throttle is held would overshoot on a pedal pressed to the floor.
		c.throttle = std::min(1.0f, short_ / kThrottleSpan);
	} else if (short_ < -kBrakeAfter) {
		// The game's brakes do not depend on how far the pedal goes; a
		// setting that divides the speed by the pedal does.
		c.throttle = -std::clamp((-short_ - kBrakeAfter) / kBrakeSpan, 0.01f, 1.0f);
	}
	stuckSeconds_ = c.throttle > 0.5f && speed < kStuckSpeed ? stuckSeconds_ + tickSeconds : 0.0f;
	if (stuckSeconds_ > kStuckSeconds) {
		stuckSeconds_ = 0.0f;
		backingOff_ = kBackOffSeconds;
	}
	if (backingOff_ > 0.0f) {
		backingOff_ -= tickSeconds;
		c.throttle = -1.0f;
		c.steer = -c.steer;
		c.yaw = c.steer;
		return c;
	}
	if (settings_.boost && car.onGround && short_ > 100.0f
		&& speedLimitAt(along_ + std::max(speed, 1000.0f)) >= kFullSpeed && allowed >= kFullSpeed) {
		c.boost = true;
	}
	return c;
}

} // namespace sim::game
