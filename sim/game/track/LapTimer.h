#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/game/GameState.h"
#include "sim/game/track/TrackFile.h"

namespace sim::game {

// How far along the path from `from` to `to` (0 … 1) it passes through the
// gate going the way the gate faces, or nothing. The gate faces along its
// quad's normal (the corners go anticlockwise seen from the side the car
// leaves towards). The quad's plane splits space into the side behind it and
// the side in front, the plane itself in front: the path crosses when it
// starts behind and ends in front, at a point within the quad's edges.
std::optional<double> crossingFraction(const TrackGate& gate, Vec3 from, Vec3 to);

// Laps on a track's gates, told where the car is at the end of every tick.
//
// Only the next gate due counts, and only crossed the way it faces: gate_0
// starts the first lap, then gate_1 … gate_N in order, then gate_0 again
// finishes the lap and starts the next. A gate crossed out of turn or
// backwards changes nothing, so reversing over a gate and crossing it again
// neither counts it twice nor moves its time.
//
// Times are taken where the path meets the gate, within the tick, so that a
// lap's time does not depend on where the ticks fall: kept in ticks, told in
// seconds at 120 ticks a second.
class LapTimer {
public:
	static constexpr double kTicksPerSecond = 120.0;

	explicit LapTimer(std::vector<TrackGate> gates);

	struct Crossing {
		int gate = 0;
		double seconds = 0.0; // since the timer's first tick began
		// Since the gate before it was crossed; none for the start of the first lap.
		std::optional<double> sector;
		// The lap this crossing of gate_0 finished; none for any other crossing.
		std::optional<double> lap;
	};

	// One tick ended with the car moved from `from` to `to`: the gates it
	// crossed that were due, in order (the one due, and then, further on the
	// same path, the one after it, and so on); usually none. Valid until the
	// next tick.
	const std::vector<Crossing>& tick(Vec3 from, Vec3 to);

	int laps() const { return laps_; }
	std::optional<double> lastLap() const { return lastLap_; }
	std::optional<double> bestLap() const { return bestLap_; }
	// The gate due next: 0 before the first lap starts and at the end of each.
	int nextGate() const { return next_; }
	bool lapStarted() const { return lapStart_.has_value(); }
	// Seconds of the lap under way, to the end of the last tick.
	std::optional<double> currentLap() const {
		return lapStart_ ? std::optional<double>((static_cast<double>(ticks_) - *lapStart_) / kTicksPerSecond)
						 : std::nullopt;
	}
	// Seconds from gate k to gate k + 1 (the last one back to gate_0), of
	// the lap under way so far and of the last one finished.
	const std::vector<double>& sectors() const { return sectors_; }
	const std::vector<double>& lastLapSectors() const { return lastSectors_; }
	std::uint64_t ticks() const { return ticks_; }

private:
	void count(double at);

	std::vector<TrackGate> gates_;
	std::vector<Crossing> crossings_;
	std::uint64_t ticks_ = 0;
	int next_ = 0;
	int laps_ = 0;
	std::optional<double> lapStart_; // ticks
	double lastGateAt_ = 0.0; // ticks
	std::optional<double> lastLap_;
	std::optional<double> bestLap_;
	std::vector<double> sectors_;
	std::vector<double> lastSectors_;
};

} // namespace sim::game
