/*
 * Holds the cars, the balls, the score and either the standard arena or a track course, and runs
 * the game's rules around PhysicsWorld. A tick is stepCar for each car, then one stepBalls.
 * stepBalls records each car's demolished flag and spawn count, steps the physics, turns changes
 * in those into CarEvents, puts back whatever left the bounds, scores goals and runs kickoff
 * pauses. It then counts the tick, records the trails and calls tickEnded. The per-tick vectors
 * are cleared at the start of stepBalls. Messages from bringBack pile up until takeMessages.
 */
#include "sim/game/Arena.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/car/CarTick.h"

namespace sim::game {

Arena::Arena() {
	// Room for a goal by each of a few balls, so that the first goal of a game
	// allocates nothing in its tick.
	goalsOfLastTick_.reserve(4);
	carEventsOfLastTick_.reserve(4);
}
Arena::~Arena() = default;
Arena::Arena(Arena&&) noexcept = default;
Arena& Arena::operator=(Arena&&) noexcept = default;

// Requires a non-null course, since it is read before being kept. The bounds are an axis-aligned
// box around every vertex of the surface.
void Arena::setTrack(std::unique_ptr<Course> course) {
	arena::ArenaGeometry layout;
	layout.vertices = course->track().surface.vertices;
	layout.indices = course->track().surface.indices;
	physics_ = PhysicsWorld(layout, false);
	course_ = std::move(course);
	// Starts from the first vertex, not from infinities; an empty surface leaves both corners at
	// the origin.
	trackLo_ = trackHi_ = layout.vertices.empty() ? Vec3{} : layout.vertices.front();
	for (const Vec3& v : layout.vertices) {
		trackLo_ = {std::fmin(trackLo_.x, v.x), std::fmin(trackLo_.y, v.y), std::fmin(trackLo_.z, v.z)};
		trackHi_ = {std::fmax(trackHi_.x, v.x), std::fmax(trackHi_.y, v.y), std::fmax(trackHi_.z, v.z)};
	}
}

bool Arena::inBounds(Vec3 at) const {
	const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
	if (course_) {
		constexpr float kReach = figures::kTrackReach;
		constexpr float kFall = figures::kFallenBelowTrack;
		// On a track each axis is the surface box widened by kFall on both sides and clipped to
		// ±kReach. Height has no such margin above: any point up to kReach over the track is still
		// in.
		return within(at.x, std::fmax(trackLo_.x - kFall, -kReach), std::fmin(trackHi_.x + kFall, kReach))
			&& within(at.y, std::fmax(trackLo_.y - kFall, -kReach), std::fmin(trackHi_.y + kFall, kReach))
			&& within(at.z, std::fmax(trackLo_.z - kFall, -kReach), kReach);
	}
	constexpr float m = figures::kOutOfArenaMargin;
	// Taking |x| and |y| folds the arena into one quadrant, so a single corner test x + y <=
	// kCornerSum covers all four corners.
	const float x = std::fabs(at.x);
	const float y = std::fabs(at.y);
	if (!within(x, 0.0f, kWallX + m) || !within(at.z, arena::figures::kFloorZ - m, kCeilingZ + m)
		|| x + y > kCornerSum + m) {
		return false;
	}
	// Beyond a goal line only in the goal, under its crossbar, short of its net.
	return y <= kWallY + m
		|| (y <= arena::figures::kGoalBackY + m && x <= figures::kGoalHalfWidth + m && at.z <= kGoalHeight + m);
}

std::vector<std::string> Arena::takeMessages() {
	std::vector<std::string> out;
	// The swap leaves messages_ empty. The arena's own messages come before the course's.
	out.swap(messages_);
	if (course_) {
		for (std::string& m : course_->takeMessages()) {
			out.push_back(std::move(m));
		}
	}
	return out;
}

namespace {

std::string placeText(Vec3 at) {
	char text[96];
	// Formats with %.6g; text longer than the buffer is cut short by snprintf.
	std::snprintf(text, sizeof text, "(%.6g, %.6g, %.6g)", static_cast<double>(at.x), static_cast<double>(at.y),
		static_cast<double>(at.z));
	return text;
}

} // namespace

void Arena::bringBack(CarState& car) {
	const Vec3 was = car.location;
	std::string where;
	if (course_) {
		// On a track every car goes to spawn slot 0. Only lapCar tells the course it left.
		course_->placeAtSpawn(car, 0);
		where = "the track's spawn";
		if (car.id == lapCar) {
			course_->carLeftTrack();
		}
	} else {
		const auto spots = arena::kickoffSpots(car.team);
		// One counter serves both teams, so the spots are used in turn. With n spots, the (n+1)th
		// put-back reuses the first, and a put-back of either team advances the other's turn.
		const arena::CarStart& spot = spots[static_cast<std::size_t>(putBack_++) % spots.size()];
		arena::putAtStart(car, {spot.location.x, spot.location.y, figures::kCarRestHeight}, spot.yaw * kUnitsPerRadian);
		car.onGround = true;
		where = "its team's kickoff spot";
	}
	car.boost = std::clamp(car.boost, 0.0f, figures::kBoostMax);
	car.supersonic = false;
	// A spawn: the laps do not take the way back for a drive.
	++car.spawnCount;
	messages_.push_back("car " + std::to_string(car.id) + " left the arena at " + placeText(was) + "; put back at "
		+ where + ", at rest");
}

void Arena::bringBack(BallState& ball) {
	const Vec3 was = ball.location;
	ball.location = course_ ? course_->track().spawn + Vec3{0.0f, 0.0f, kBallRestHeight} : Vec3{0.0f, 0.0f, kBallRestHeight};
	ball.velocity = {};
	ball.angularVelocity = {};
	messages_.push_back("the ball left the arena at " + placeText(was) + "; put back at "
		+ (course_ ? "the track's spawn" : "the centre") + ", at rest");
}

void Arena::bringBackWhatLeft() {
	// A demolished car is skipped, wherever its location lies.
	for (CarState& c : cars_) {
		if (!c.demolished && !inBounds(c.location)) {
			bringBack(c);
		}
	}
	for (BallState& b : balls_) {
		if (!inBounds(b.location)) {
			bringBack(b);
		}
	}
}

void Arena::setStandardLayout() {
	physics_ = PhysicsWorld();
	course_.reset();
}

CarState& Arena::addCar(Vec3 location, float pitch, float yaw, float roll, int team) {
	CarState car;
	// Ids start at 1 and are never reused. The returned reference is invalidated by the next
	// addCar if the vector reallocates.
	car.id = nextCarId_++;
	car.team = team;
	car.location = location;
	car.pitch = pitch;
	car.yaw = yaw;
	car.roll = roll;
	car.onGround = location.z <= 17.0f;
	car.spawnCount = 1;
	cars_.push_back(car);
	return cars_.back();
}

Vec3 Arena::clearOfBalls(Vec3 location, float yaw) const {
	// A default car with only location and yaw set: no pitch or roll, and its default size.
	CarState car;
	car.location = location;
	car.yaw = yaw;
	const float heading = yaw * kRadiansPerUnit;
	const Vec3 back{-std::cos(heading), -std::sin(heading), 0.0f};
	constexpr float kStep = 8.0f;
	// Far enough for any ball beside or in front of the car.
	for (int i = 0; i < 64; ++i) {
		const bool overlaps =
			std::any_of(balls_.begin(), balls_.end(), [&](const BallState& b) { return touches(car, b); });
		if (!overlaps) {
			break;
		}
		car.location += back * kStep;
	}
	return car.location;
}

void Arena::removeCar(std::uint32_t id) {
	// Removes every car with that id; an unknown id changes nothing.
	std::erase_if(cars_, [id](const CarState& c) { return c.id == id; });
}

const CarState* Arena::car(std::uint32_t id) const {
	for (const auto& c : cars_) {
		if (c.id == id) {
			return &c;
		}
	}
	return nullptr;
}

CarState* Arena::car(std::uint32_t id) {
	return const_cast<CarState*>(std::as_const(*this).car(id));
}

int Arena::carsOnField() const {
	return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const CarState& c) { return !c.demolished; }));
}

BallState& Arena::addBall(Vec3 location) {
	BallState ball;
	ball.id = nextBallId_++;
	ball.location = location;
	balls_.push_back(ball);
	return balls_.back();
}

void Arena::stepCar(CarState& car) {
	// With physics off the car gets no bounds check and no prepareCar; only its pendingTorque is
	// cleared.
	if (!physicsEnabled) {
		car.pendingTorque = {};
		return;
	}
	// Put somewhere from outside (a command, the plug-in, a drive), beyond
	// where the game is played: back before anything steps it.
	if (!car.demolished && !inBounds(car.location)) {
		bringBack(car);
	}
	physics_.prepareCar(car, rules);
}

void Arena::stepBalls() {
	goalsOfLastTick_.clear();
	carEventsOfLastTick_.clear();
	if (physicsEnabled) {
		carsBeforeStep_.clear();
		for (const CarState& c : cars_) {
			carsBeforeStep_.emplace_back(c.demolished, c.spawnCount);
		}
		for (BallState& b : balls_) {
			if (!inBounds(b.location)) {
				bringBack(b);
			}
		}
		physics_.step(cars_, balls_, rules);
		// The snapshot lines up with cars_ by index, so cars must not be reordered between stepCar
		// and here.
		for (std::size_t i = 0; i < carsBeforeStep_.size() && i < cars_.size(); ++i) {
			CarState& car = cars_[i];
			const auto [wasDemolished, spawns] = carsBeforeStep_[i];
			// A demolished car comes back at the track's spawn, not on the
			// standard arena's spots, which lie nowhere near the track.
			if (course_ && car.spawnCount != spawns) {
				course_->placeAtSpawn(car, 0);
			}
			// A Respawned event records the location after any track re-placement above.
			if (!wasDemolished && car.demolished) {
				carEventsOfLastTick_.push_back({CarEvent::Kind::Demolished, car.id, car.memory.demolishedBy, {}});
			} else if (wasDemolished && !car.demolished) {
				carEventsOfLastTick_.push_back({CarEvent::Kind::Respawned, car.id, 0, car.location});
			}
		}
		bringBackWhatLeft();
		for (BallState& ball : balls_) {
			// A goal sets the count to kKickoffPauseTicks; the ball returns on the tick the count
			// reaches 0. Until then the goal test is skipped, so a ball in the net cannot score
			// twice.
			if (ball.ticksUntilKickoff > 0) {
				// In the net after a goal; then back to the centre, at rest.
				if (--ball.ticksUntilKickoff == 0) {
					ball.location = {0.0f, 0.0f, kBallRestHeight};
					ball.velocity = {};
					ball.angularVelocity = {};
				}
				continue;
			}
			// Goals exist only on the standard arena: on a track team is always nullopt.
			if (const auto team = course_ ? std::nullopt : arena::scoringTeam(ball.location, kBallRadius)) {
				++score_[static_cast<std::size_t>(*team)];
				goalsOfLastTick_.push_back(*team);
				// It rests in the net, out of play, until the kickoff.
				ball.velocity = {};
				ball.angularVelocity = {};
				ball.ticksUntilKickoff = kKickoffPauseTicks;
			}
		}
	}
	if (course_) {
		// Runs with physics on or off. lapCar's default of 0 matches no car, since ids start at 1,
		// so afterTick then gets nullptr.
		course_->afterTick(car(lapCar));
	}
	// Counted before the trails and tickEnded, so both see this tick included.
	++ticksEnded_;
	trails_.record(cars_, ticksEnded_);
	if (tickEnded) {
		tickEnded(*this);
	}
}

Vec3 forwardVector(const CarState& car) {
	return carAxes(car).forward;
}

float forwardSpeed(const CarState& car) {
	const Vec3 f = forwardVector(car);
	return car.velocity.x * f.x + car.velocity.y * f.y + car.velocity.z * f.z;
}

Vec3 roofVector(const CarState& car) {
	return carAxes(car).up;
}

bool touches(const CarState& car, const BallState& ball) {
	// The point of the hitbox nearest to the ball's centre, in the car's axes.
	const figures::Body& body = car::bodyOf(car);
	const float size = car::sizeOf(car);
	const CarAxes axes = carAxes(car);
	const Vec3 centre = car.location + axes.forward * (body.aheadOfOrigin * size) + axes.up * (body.aboveOrigin * size);
	const Vec3 d = ball.location - centre;
	const Vec3 half{body.length * 0.5f * size, body.width * 0.5f * size, body.height * 0.5f * size};
	const Vec3 local{dot(d, axes.forward), dot(d, axes.left), dot(d, axes.up)};
	// Each component is how far the ball's centre lies outside the box on that axis, 0 when
	// within. A centre 10 uu ahead of the front face, centred otherwise, gives (10, 0, 0), length
	// 10, less than the radius: touching.
	const Vec3 outside{std::fmax(std::fabs(local.x) - half.x, 0.0f), std::fmax(std::fabs(local.y) - half.y, 0.0f),
		std::fmax(std::fabs(local.z) - half.z, 0.0f)};
	return length(outside) < figures::kBallRadius;
}

} // namespace sim::game
