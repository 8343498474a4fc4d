#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/game/GameState.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/track/Autopilot.h"
#include "sim/game/track/LapTimer.h"
#include "sim/game/track/TrackFile.h"

namespace sim::game {

// Where the local car stands on its laps, as a plain copy for the views.
struct LapState {
	bool onTrack = false; // false on the standard arena: nothing else holds
	std::string track;
	int gates = 0; // gate_0 and the checkpoints
	int laps = 0; // finished
	int nextGate = 0;
	bool lapStarted = false;
	std::optional<double> currentLap; // seconds so far of the lap under way
	std::optional<double> lastLap;
	std::optional<double> bestLap;
	std::vector<double> sectors; // of the lap under way so far
	std::vector<double> lastLapSectors;
	bool autopilot = false;
};

// A track being driven: its layout, the laps of the local car on its gates,
// and the autopilot when it drives. Game thread, with the world held.
class Course {
public:
	Course(std::string name, Track track);

	const std::string& name() const { return name_; }
	const Track& track() const { return track_; }
	// The track's surface as a view draws an arena's: made once, shared.
	const std::shared_ptr<const arena::ArenaGeometry>& surface() const { return surface_; }

	// Puts a car at the track's spawn, at rest, facing the way it faces;
	// `behind` cars back from it (the first at the spawn itself).
	void placeAtSpawn(CarState& car, int behind) const;

	// Refused without a racing line of two points or more.
	bool startAutopilot(Autopilot::Settings settings);
	void stopAutopilot() { autopilot_.reset(); }
	const Autopilot* autopilot() const { return autopilot_ ? &*autopilot_ : nullptr; }

	// Before a tick: the autopilot sets the car's controls (none: the car is
	// left as it is). After it: the laps. What is to be told of them (gates
	// crossed, laps finished, the autopilot giving up) waits in messages.
	void beforeTick(CarState* car, const Rules& rules, float tickSeconds);
	void afterTick(const CarState* car);
	// The car the autopilot drives left the track and was put back at the
	// spawn: the autopilot stops, as when the car leaves the line.
	void carLeftTrack();
	std::vector<std::string> takeMessages();

	LapState state() const;
	const LapTimer& timer() const { return timer_; }

private:
	std::string name_;
	Track track_;
	std::shared_ptr<const arena::ArenaGeometry> surface_;
	LapTimer timer_;
	std::optional<Autopilot> autopilot_;
	std::vector<std::string> messages_;
	// Where the car was when the last tick ended, and its spawn count: a
	// car moved between ticks (by the plug-in, a script) went that way too,
	// but one that spawned again did not drive there.
	std::optional<Vec3> last_;
	int lastSpawns_ = 0;
};

} // namespace sim::game
