/*
 * Runs one timed track for a single car: builds the arena surface from the track's mesh, stands
 * cars at its spawn, can drive the car with an Autopilot along the track's line, and times laps
 * through the gates. Each tick a caller runs beforeTick to set the controls, steps the scene, then
 * afterTick so the LapTimer sees how the car moved since the last tick. Gate crossings, laps and
 * the autopilot stopping pile up as text until takeMessages hands them over and empties the list.
 */
#include "sim/game/track/Course.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "sim/game/Orientation.h"
#include "sim/game/Trig.h"
#include "sim/game/VecMath.h"
#include "sim/game/arena/Spots.h"

namespace sim::game {

namespace {

std::string seconds(double s) {
	char text[32];
	std::snprintf(text, sizeof text, "%.3f s", s);
	return text;
}

std::string joined(const std::vector<double>& times) {
	std::string text;
	for (const double t : times) {
		text += (text.empty() ? "" : ", ") + seconds(t);
	}
	return text;
}

// Cars waiting behind the spawn stand this far apart.
constexpr float kCarSpacing = 250.0f; // uu

} // namespace

Course::Course(std::string name, Track track)
	: name_(std::move(name)), track_(std::move(track)),
	  surface_(std::make_shared<const arena::ArenaGeometry>(
		  arena::ArenaGeometry{track_.surface.vertices, track_.surface.indices, {}})),
	  timer_(track_.gates) {}

void Course::placeAtSpawn(CarState& car, int behind) const {
	const float heading = track_.spawnYaw * kRadiansPerUnit;
	// The unit vector opposite the spawn heading, flat on the ground: with behind = 2 the car
	// stands 500 uu back from the spawn.
	const Vec3 back{-cosOf(heading), -sinOf(heading), 0.0f};
	arena::putAtStart(car, track_.spawn + back * (kCarSpacing * static_cast<float>(behind)), track_.spawnYaw);
	car.onGround = false;
}

bool Course::startAutopilot(Autopilot::Settings settings) {
	// An Autopilot needs at least one segment; with fewer points none starts and false is
	// returned.
	if (track_.line.size() < 2) {
		return false;
	}
	autopilot_.emplace(track_.line, track_.lineClosed, settings);
	return true;
}

void Course::beforeTick(CarState* car, const Rules& rules, float tickSeconds) {
	if (car == nullptr || !autopilot_) {
		return;
	}
	// While the autopilot runs it overwrites the controls every tick. When it gives up, the
	// default controls it returned stand for this tick, and dropping it leaves later ticks'
	// controls to others.
	car->controls = autopilot_->drive(*car, tickSeconds, rules.gravity);
	if (autopilot_->gaveUp()) {
		char text[160];
		std::snprintf(text, sizeof text,
			"sim_autopilot: the car has left the line (more than %.0f uu off it for %.0f s, %.0f uu along it): the "
			"autopilot stops",
			static_cast<double>(Autopilot::kLeftLineDistance), static_cast<double>(Autopilot::kGivesUpSeconds),
			static_cast<double>(autopilot_->along()));
		messages_.emplace_back(text);
		autopilot_.reset();
	}
}

void Course::carLeftTrack() {
	if (!autopilot_) {
		return;
	}
	char text[160];
	std::snprintf(text, sizeof text,
		"sim_autopilot: the car has left the line (it fell off the track, %.0f uu along it): the autopilot stops",
		static_cast<double>(autopilot_->along()));
	messages_.emplace_back(text);
	autopilot_.reset();
}

void Course::afterTick(const CarState* car) {
	if (car == nullptr || car->demolished) {
		// Time goes on for the laps all the same.
		timer_.tick({}, {});
		last_.reset();
		return;
	}
	// The timer gets the segment driven this tick. With no earlier position, or after a respawn
	// (spawnCount changed), the segment has zero length at the new spot, so a jump to the spawn
	// crosses no gate.
	const bool drove = last_ && car->spawnCount == lastSpawns_;
	const Vec3 from = drove ? *last_ : car->location;
	last_ = car->location;
	lastSpawns_ = car->spawnCount;
	for (const LapTimer::Crossing& c : timer_.tick(from, car->location)) {
		if (c.lap) {
			messages_.push_back("lap " + std::to_string(timer_.laps()) + ": " + seconds(*c.lap) + " (best "
				+ seconds(*timer_.bestLap()) + "; sectors " + joined(timer_.lastLapSectors()) + ")");
		} else if (c.gate == 0) {
			// Gate 0 crossed without a lap time starts a lap; laps() counts finished laps, so the
			// starting one is laps() + 1.
			messages_.push_back("lap " + std::to_string(timer_.laps() + 1) + " starts at gate_0");
		} else {
			messages_.push_back("gate_" + std::to_string(c.gate) + ": sector " + seconds(c.sector.value_or(0.0)));
		}
	}
}

std::vector<std::string> Course::takeMessages() {
	std::vector<std::string> taken;
	// The swap hands over the messages and leaves messages_ empty in one step.
	taken.swap(messages_);
	return taken;
}

LapState Course::state() const {
	LapState s;
	s.onTrack = true;
	s.track = name_;
	s.gates = static_cast<int>(track_.gates.size());
	s.laps = timer_.laps();
	s.nextGate = timer_.nextGate();
	s.lapStarted = timer_.lapStarted();
	s.currentLap = timer_.currentLap();
	s.lastLap = timer_.lastLap();
	s.bestLap = timer_.bestLap();
	s.sectors = timer_.sectors();
	s.lastLapSectors = timer_.lastLapSectors();
	s.autopilot = autopilot_.has_value();
	return s;
}

} // namespace sim::game
