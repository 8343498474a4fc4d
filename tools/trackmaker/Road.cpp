#include "tools/trackmaker/Road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace trackmaker {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Stations at most this far apart where the road curves or its section
// changes, and a curve turned at most this much between two: facets of a
// few tenths of an uu on the tightest curves. Where nothing changes they
// only keep the racing line's points close enough to steer by.
constexpr double kMaxStep = 100.0;
constexpr double kMaxPlainStep = 500.0;
constexpr double kMaxTurn = 2.0 * kRadiansPerDegree;

double smoothStep(double t) {
	return t * t * (3.0 - 2.0 * t);
}

double mix(double a, double b, double t) {
	return a + (b - a) * t;
}

Section mix(const Section& a, const Section& b, double t) {
	return {mix(a.bank, b.bank, t), mix(a.band, b.band, t), mix(a.bend, b.bend, t), mix(a.lineAt, b.lineAt, t)};
}

int stepsFor(double length, double angle, double maxStep = kMaxStep) {
	return std::max({1, static_cast<int>(std::ceil(length / maxStep - 1e-9)),
		static_cast<int>(std::ceil(std::fabs(angle) / kMaxTurn - 1e-9))});
}

double dot(V3 a, V3 b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Across the road at a station, in the plane of lateral and up: a point at
// `along` (measured on the surface from the middle of the flat road towards
// the band) as (across, up), and the surface's normal there.
struct Across {
	double across, up;
	double normalAcross, normalUp;
};

Across across(const RoadShape& shape, const Section& section, double along) {
	const double half = shape.width / 2.0;
	if (along <= half || shape.bandSide == 0) {
		return {along, 0.0, 0.0, 1.0};
	}
	const double laid = section.band * (shape.bandArc + shape.bandWall);
	const double d = std::min(along, half + laid) - half;
	const double theta = section.bend;
	// Bent by theta over the rounded part: a circle of radius arc / theta,
	// flat when theta is nothing.
	const auto onArc = [&](double on) -> Across {
		if (theta < 1e-9) {
			return {half + on, 0.0, 0.0, 1.0};
		}
		const double r = shape.bandArc / theta;
		const double phi = on / r;
		return {half + r * std::sin(phi), r * (1.0 - std::cos(phi)), -std::sin(phi), std::cos(phi)};
	};
	if (d <= shape.bandArc) {
		return onArc(d);
	}
	const Across end = onArc(shape.bandArc);
	const double beyond = d - shape.bandArc;
	return {end.across + beyond * std::cos(theta), end.up + beyond * std::sin(theta), -std::sin(theta),
		std::cos(theta)};
}

// Where the surface's columns lie across the road, measured along it.
std::vector<double> columnsOf(const RoadShape& shape) {
	std::vector<double> columns = {-shape.width / 2.0, shape.width / 2.0};
	if (shape.bandSide != 0) {
		for (int i = 1; i <= shape.bandArcColumns; ++i) {
			columns.push_back(shape.width / 2.0 + shape.bandArc * i / shape.bandArcColumns);
		}
		for (int i = 1; i <= shape.bandWallColumns; ++i) {
			columns.push_back(shape.width / 2.0 + shape.bandArc + shape.bandWall * i / shape.bandWallColumns);
		}
	}
	return columns;
}

V3 placed(const Station& s, const Frame& f, const RoadShape& shape, const Across& a) {
	const double side = shape.bandSide == 0 ? 1.0 : shape.bandSide;
	return s.at + f.lateral * (side * a.across) + f.up * a.up;
}

V3 normalOf(const Frame& f, const RoadShape& shape, const Across& a) {
	const double side = shape.bandSide == 0 ? 1.0 : shape.bandSide;
	return f.lateral * (side * a.normalAcross) + f.up * a.normalUp;
}

bool samePlace(V3 a, V3 b) {
	const V3 d = a - b;
	return dot(d, d) < 1e-6;
}

} // namespace

Frame frameOf(const Station& s) {
	const double cy = std::cos(s.yaw), sy = std::sin(s.yaw);
	const double cp = std::cos(s.pitch), sp = std::sin(s.pitch);
	const V3 forward = {cp * cy, cp * sy, sp};
	const V3 lateral = {-sy, cy, 0.0};
	const V3 up = {-sp * cy, -sp * sy, cp};
	const double cb = std::cos(s.section.bank), sb = std::sin(s.section.bank);
	return {forward, lateral * cb - up * sb, up * cb + lateral * sb};
}

Road::Road(RoadShape shape) : shape_(shape) {
	stations_.push_back(Station{});
}

Road& Road::walk(double length, int steps, const auto& at) {
	const Station from = here();
	for (int i = 1; i <= steps; ++i) {
		const double t = static_cast<double>(i) / steps;
		Station s = at(from, t);
		s.distance = from.distance + length * t;
		stations_.push_back(s);
	}
	return *this;
}

Road& Road::straight(double length) {
	// A copy: the walk adds stations, which may move the one here() names.
	const Section same = here().section;
	return straight(length, same);
}

Road& Road::straight(double length, const Section& to) {
	if (length < 0.0) {
		throw std::invalid_argument("a straight of negative length");
	}
	if (length == 0.0) {
		return *this;
	}
	// The bank turns lateral and up about forward, which it leaves as it is.
	const Frame f = frameOf(here());
	const Section& was = here().section;
	const bool plain = was.bank == to.bank && was.band == to.band && was.bend == to.bend && was.lineAt == to.lineAt;
	return walk(length, stepsFor(length, 0.0, plain ? kMaxPlainStep : kMaxStep), [&](const Station& from, double t) {
		Station s = from;
		s.at = from.at + f.forward * (length * t);
		s.section = mix(from.section, to, smoothStep(t));
		return s;
	});
}

Road& Road::turn(double degrees, double radius) {
	if (here().pitch != 0.0) {
		throw std::invalid_argument("turns are laid on level road");
	}
	const double angle = degrees * kRadiansPerDegree;
	const double sign = angle < 0.0 ? -1.0 : 1.0;
	const double length = radius * std::fabs(angle);
	return walk(length, stepsFor(length, angle), [&](const Station& from, double t) {
		Station s = from;
		s.yaw = from.yaw + angle * t;
		s.at.x = from.at.x + sign * radius * (std::sin(s.yaw) - std::sin(from.yaw));
		s.at.y = from.at.y - sign * radius * (std::cos(s.yaw) - std::cos(from.yaw));
		return s;
	});
}

Road& Road::bend(double toDegrees, double radius) {
	const double to = toDegrees * kRadiansPerDegree;
	const double change = to - here().pitch;
	if (change == 0.0) {
		return *this;
	}
	const double sign = change < 0.0 ? -1.0 : 1.0;
	const double length = radius * std::fabs(change);
	return walk(length, stepsFor(length, change), [&](const Station& from, double t) {
		Station s = from;
		s.pitch = from.pitch + change * t;
		const double run = sign * radius * (std::sin(s.pitch) - std::sin(from.pitch));
		const double rise = -sign * radius * (std::cos(s.pitch) - std::cos(from.pitch));
		s.at = from.at + V3{std::cos(from.yaw), std::sin(from.yaw), 0.0} * run + V3{0.0, 0.0, rise};
		return s;
	});
}

Road& Road::slope(double degrees, double length, double radius) {
	return bend(degrees, radius).straight(length).bend(0.0, radius);
}

Road& Road::climb(double rise, double degrees, double radiusIn, double radiusOut) {
	const double angle = std::fabs(degrees) * kRadiansPerDegree;
	const double bends = (radiusIn + radiusOut) * (1.0 - std::cos(angle));
	const double length = (std::fabs(rise) - bends) / std::sin(angle);
	if (length < 0.0) {
		throw std::invalid_argument("a climb too small for its bends");
	}
	const double pitch = rise < 0.0 ? -std::fabs(degrees) : std::fabs(degrees);
	return bend(pitch, radiusIn).straight(length).bend(0.0, radiusOut);
}

Road& Road::gate() {
	gates_.push_back(stations_.size() - 1);
	return *this;
}

TrackModel modelOf(const Road& road) {
	const RoadShape& shape = road.shape();
	const std::vector<Station>& stations = road.stations();
	const std::vector<double> columns = columnsOf(shape);
	const bool closed = stations.size() > 2 && samePlace(stations.front().at, stations.back().at)
		&& std::fabs(std::remainder(stations.front().yaw - stations.back().yaw, 2 * std::numbers::pi)) < 1e-9;
	const std::size_t count = closed ? stations.size() - 1 : stations.size();

	TrackModel model;
	// Per station: a vertex for each column (columns folded onto the band's
	// edge share one), then the rails' tops.
	std::vector<std::vector<std::size_t>> surface(count);
	std::vector<std::array<std::size_t, 2>> railTops(count);
	std::vector<std::array<std::size_t, 2>> railFeet(count);
	for (std::size_t k = 0; k < count; ++k) {
		const Station& s = stations[k];
		const Frame f = frameOf(s);
		V3 last{};
		Across edge{};
		for (std::size_t j = 0; j < columns.size(); ++j) {
			const Across a = across(shape, s.section, columns[j]);
			const V3 p = placed(s, f, shape, a);
			if (j > 0 && samePlace(p, last)) {
				surface[k].push_back(surface[k].back());
				continue;
			}
			surface[k].push_back(model.vertices.size());
			model.vertices.push_back(p);
			last = p;
			edge = a;
		}
		const Across start = across(shape, s.section, columns.front());
		railFeet[k] = {surface[k].front(), surface[k].back()};
		railTops[k][0] = model.vertices.size();
		model.vertices.push_back(placed(s, f, shape, start) + normalOf(f, shape, start) * shape.railHeight);
		railTops[k][1] = model.vertices.size();
		model.vertices.push_back(placed(s, f, shape, edge) + normalOf(f, shape, edge) * shape.railHeight);
	}
	// Every face counter-clockwise seen from where the car drives, as the
	// arena's are: the road's seen from above it, the rails' from the road.
	// Columns run across the road towards +lateral, or towards -lateral
	// when the band is on that side, which turns the corners' order round.
	const bool towardsLateral = shape.bandSide >= 0;
	const auto wound = [](std::vector<std::size_t> corners, bool reversed) {
		if (reversed) {
			std::reverse(corners.begin() + 1, corners.end());
		}
		return corners;
	};
	const std::size_t strips = closed ? count : count - 1;
	for (std::size_t k = 0; k < strips; ++k) {
		const std::size_t n = (k + 1) % count;
		for (std::size_t j = 0; j + 1 < columns.size(); ++j) {
			const std::size_t a = surface[k][j], b = surface[k][j + 1], c = surface[n][j + 1], d = surface[n][j];
			if (a == b && c == d) {
				continue;
			}
			const std::vector<std::size_t> corners = a == b ? std::vector<std::size_t>{a, c, d}
				: c == d                                    ? std::vector<std::size_t>{a, b, c}
															: std::vector<std::size_t>{a, b, c, d};
			model.road.push_back(wound(corners, towardsLateral));
		}
		model.rails.push_back(wound({railFeet[k][0], railTops[k][0], railTops[n][0], railFeet[n][0]}, !towardsLateral));
		model.rails.push_back(wound({railFeet[k][1], railFeet[n][1], railTops[n][1], railTops[k][1]}, !towardsLateral));
	}

	const auto lineAt = [&](const Station& s) {
		return placed(s, frameOf(s), shape, across(shape, s.section, s.section.lineAt));
	};
	for (std::size_t k = 0; k < stations.size(); ++k) {
		model.line.push_back(lineAt(stations[closed && k + 1 == stations.size() ? 0 : k]));
	}
	model.lineClosed = closed;

	const Frame start = frameOf(stations.front());
	model.spawn[0] = model.line.front() + V3{0.0, 0.0, kRestingHeight};
	model.spawn[1] = model.spawn[0] + start.forward * 100.0;

	for (const std::size_t k : road.gates()) {
		const Station& s = stations[k];
		const Frame f = frameOf(s);
		// Square to the road, over all of its section and the rails, from
		// under the surface to well over a car on it.
		double lowAcross = 0.0, highAcross = 0.0, highUp = 0.0;
		for (const double c : columns) {
			const Across a = across(shape, s.section, c);
			const double side = shape.bandSide == 0 ? 1.0 : shape.bandSide;
			lowAcross = std::min(lowAcross, side * a.across);
			highAcross = std::max(highAcross, side * a.across);
			highUp = std::max(highUp, a.up);
		}
		const double margin = 100.0;
		const V3 low = s.at + f.lateral * (lowAcross - margin);
		const V3 high = s.at + f.lateral * (highAcross + margin);
		const V3 down = f.up * -margin;
		const V3 over = f.up * (highUp + shape.railHeight + 300.0);
		// Wound so that the quad faces the way the road goes.
		model.gates.push_back({low + down, high + down, high + over, low + over});
	}
	return model;
}

namespace {

std::string number(double v) {
	if (std::fabs(v) < 0.005) {
		v = 0.0;
	}
	char text[32];
	std::snprintf(text, sizeof text, "%.2f", v);
	return text;
}

std::string vertex(V3 v) {
	return "v " + number(v.x) + " " + number(v.y) + " " + number(v.z) + "\n";
}

std::string face(const std::vector<std::size_t>& corners) {
	std::string text = "f";
	for (const std::size_t c : corners) {
		text += " " + std::to_string(c + 1);
	}
	return text + "\n";
}

} // namespace

std::string objText(const TrackModel& model, const std::vector<std::string>& header) {
	std::string text;
	for (const std::string& line : header) {
		text += "# " + line + "\n";
	}
	text += "o road\n";
	for (const V3& v : model.vertices) {
		text += vertex(v);
	}
	for (const auto& f : model.road) {
		text += face(f);
	}
	text += "o rails\n";
	for (const auto& f : model.rails) {
		text += face(f);
	}
	std::size_t next = model.vertices.size() + 1;
	text += "o spawn\n" + vertex(model.spawn[0]) + vertex(model.spawn[1]);
	text += "l " + std::to_string(next) + " " + std::to_string(next + 1) + "\n";
	next += 2;
	for (std::size_t g = 0; g < model.gates.size(); ++g) {
		text += "o gate_" + std::to_string(g) + "\n";
		for (const V3& corner : model.gates[g]) {
			text += vertex(corner);
		}
		text += "f -4 -3 -2 -1\n";
		next += 4;
	}
	text += "o line\n";
	const std::size_t first = next;
	const std::size_t written = model.line.size() - (model.lineClosed ? 1 : 0);
	for (std::size_t k = 0; k < written; ++k) {
		text += vertex(model.line[k]);
	}
	// In pieces of 16 vertices, each starting where the one before ended.
	std::vector<std::size_t> indices;
	for (std::size_t k = 0; k < written; ++k) {
		indices.push_back(first + k);
	}
	if (model.lineClosed) {
		indices.push_back(first);
	}
	for (std::size_t k = 0; k + 1 < indices.size(); k += 15) {
		text += "l";
		for (std::size_t i = k; i < std::min(indices.size(), k + 16); ++i) {
			text += " " + std::to_string(indices[i]);
		}
		text += "\n";
	}
	return text;
}

} // namespace trackmaker
