#include "sim/game/track/LapTimer.h"

#include <algorithm>
#include <array>

namespace sim::game {

namespace {

// Double precision throughout: a gate far from the origin crossed by a
// short step must still give the step's fraction to well under a tick.
struct Point {
	double x, y, z;
};

Point of(Vec3 v) {
	return {v.x, v.y, v.z};
}
Point minus(Point a, Point b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dotOf(Point a, Point b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point crossOf(Point a, Point b) {
	return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

namespace {

std::optional<double> crossing(const TrackGate& gate, Point a, Point b) {
	std::array<Point, 4> c;
	for (std::size_t k = 0; k < 4; ++k) {
		c[k] = of(gate.corners[k]);
	}
	// The diagonals' cross product: the normal of a flat quad, and a fair
	// one for a slightly bent quad, whose plane then runs through the
	// corners' mean.
	const Point normal = crossOf(minus(c[2], c[0]), minus(c[3], c[1]));
	const Point centre = {(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4,
		(c[0].z + c[1].z + c[2].z + c[3].z) / 4};
	const double before = dotOf(normal, minus(a, centre));
	const double after = dotOf(normal, minus(b, centre));
	if (!(before < 0.0 && after >= 0.0)) {
		return std::nullopt;
	}
	const double t = before / (before - after);
	const Point at = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
	for (std::size_t k = 0; k < 4; ++k) {
		const Point edge = minus(c[(k + 1) % 4], c[k]);
		if (dotOf(crossOf(edge, minus(at, c[k])), normal) < 0.0) {
			return std::nullopt;
		}
	}
	return t;
}

} // namespace

std::optional<double> crossingFraction(const TrackGate& gate, Vec3 from, Vec3 to) {
	return crossing(gate, of(from), of(to));
}

LapTimer::LapTimer(std::vector<TrackGate> gates) : gates_(std::move(gates)) {
	// A straight path meets each gate's plane once at most, so a tick
	// crosses no more gates than there are: kept without allocating.
	crossings_.reserve(gates_.size());
	sectors_.reserve(gates_.size());
	lastSectors_.reserve(gates_.size());
}

const std::vector<LapTimer::Crossing>& LapTimer::tick(Vec3 from, Vec3 to) {
	const auto began = static_cast<double>(ticks_++);
	crossings_.clear();
	const Point a = of(from);
	const Point b = of(to);
	// After a gate, the rest of the tick's path may cross the next one too.
	double done = 0.0;
	for (std::size_t tries = 0; tries < gates_.size(); ++tries) {
		const Point rest = {a.x + (b.x - a.x) * done, a.y + (b.y - a.y) * done, a.z + (b.z - a.z) * done};
		const std::optional<double> t = crossing(gates_[static_cast<std::size_t>(next_)], rest, b);
		if (!t) {
			break;
		}
		done += (1.0 - done) * *t;
		count(began + done);
	}
	return crossings_;
}

void LapTimer::count(double at) {
	Crossing crossing;
	crossing.gate = next_;
	crossing.seconds = at / kTicksPerSecond;
	if (lapStart_) {
		const double sector = (at - lastGateAt_) / kTicksPerSecond;
		crossing.sector = sector;
		sectors_.push_back(sector);
	}
	if (next_ == 0) {
		if (lapStart_) {
			const double lap = (at - *lapStart_) / kTicksPerSecond;
			crossing.lap = lap;
			++laps_;
			lastLap_ = lap;
			bestLap_ = bestLap_ ? std::min(*bestLap_, lap) : lap;
			lastSectors_.swap(sectors_);
			sectors_.clear();
		}
		lapStart_ = at;
	}
	lastGateAt_ = at;
	next_ = (next_ + 1) % static_cast<int>(gates_.size());
	crossings_.push_back(crossing);
}

} // namespace sim::game
