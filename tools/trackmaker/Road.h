#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A road laid out like a turtle walk from parameters, and the track it makes:
// its surface as a grid of quads along the way, rails along both edges,
// gates across it and the racing line on it. Units uu, z up, yaw 0 along +x
// and growing towards +y; all in double, written out rounded.
namespace trackmaker {

struct V3 {
	double x = 0.0, y = 0.0, z = 0.0;
};
inline V3 operator+(V3 a, V3 b) {
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double s) {
	return {a.x * s, a.y * s, a.z * s};
}

// What stays the same along one road. Seen across the road, from the edge
// away from the band: the flat road, then, on the band's side, the band: a
// rounded part that turns up through the section's bend, and a straight
// part beyond it. Bent a quarter turn, the band is a vertical wall reached
// through a rounded transition of radius bandArc / (π / 2).
struct RoadShape {
	double width = 1000.0; // the flat road between its edges
	double railHeight = 200.0; // the rails along both edges, square to the surface
	int bandSide = 0; // 0: no band; +1 / -1: on the side of +lateral / -lateral
	double bandArc = 0.0; // the rounded part, measured along the surface
	double bandWall = 0.0; // the straight part beyond it, measured along the surface
	int bandArcColumns = 16;
	int bandWallColumns = 4;
};

// What may change along the road, each value reached over a stretch by a
// smooth step (no kink where a change starts or ends).
struct Section {
	double bank = 0.0; // rad about the heading; positive tips the road's up towards +lateral
	double band = 0.0; // 0 … 1: how much of the band's width is laid
	double bend = 0.0; // rad: how far the band turns up (π / 2: a vertical wall)
	double lineAt = 0.0; // the racing line: along the surface from the road's middle towards the band
};

// A place along the road: the middle of the flat road's surface, the way
// the road heads and what its section is there.
struct Station {
	V3 at;
	double yaw = 0.0; // rad
	double pitch = 0.0; // rad, nose up positive
	Section section;
	double distance = 0.0; // along the middle of the road from its start
};

// The road's frame at a station: forward, lateral (yaw's +90° turned with the
// bank) and up (out of the flat surface); forward × lateral = up.
struct Frame {
	V3 forward, lateral, up;
};
Frame frameOf(const Station& s);

class Road {
public:
	explicit Road(RoadShape shape);

	// Straight on; the section moves to `to` over the stretch.
	Road& straight(double length);
	Road& straight(double length, const Section& to);
	// A level turn of the heading by degrees (positive towards +lateral)
	// on a circle of radius about the road's middle.
	Road& turn(double degrees, double radius);
	// The pitch brought to degrees on a vertical circle of radius.
	Road& bend(double toDegrees, double radius);
	// Up (or down, for negative degrees) a slope: a bend into it, length
	// along it, a bend out of it, both of radius.
	Road& slope(double degrees, double length, double radius);
	// A slope that changes the height by rise exactly, the straight part's
	// length worked out.
	Road& climb(double rise, double degrees, double radiusIn, double radiusOut);
	// A gate across the road here.
	Road& gate();

	const RoadShape& shape() const { return shape_; }
	const Station& here() const { return stations_.back(); }
	const std::vector<Station>& stations() const { return stations_; }
	const std::vector<std::size_t>& gates() const { return gates_; }

private:
	Road& walk(double length, int steps, const auto& at);

	RoadShape shape_;
	std::vector<Station> stations_;
	std::vector<std::size_t> gates_;
};

// A track ready to be written: vertices, faces (three or four corners, from
// 0), named objects apart.
struct TrackModel {
	std::vector<V3> vertices;
	std::vector<std::vector<std::size_t>> road;
	std::vector<std::vector<std::size_t>> rails;
	std::array<V3, 2> spawn; // where the car starts, and a point ahead of it
	std::vector<std::array<V3, 4>> gates;
	std::vector<V3> line;
	bool lineClosed = false;
};

// The car's origin rests this high over the surface.
inline constexpr double kRestingHeight = 17.01;

// The track of a road whose spawn is at its start; a road that ends where it
// started is closed: its last station is its first.
TrackModel modelOf(const Road& road);

// The model as a Wavefront OBJ file; the header lines become comments.
std::string objText(const TrackModel& model, const std::vector<std::string>& header);

} // namespace trackmaker
