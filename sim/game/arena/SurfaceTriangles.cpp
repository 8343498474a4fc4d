#include "sim/game/arena/SurfaceTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sim/game/VecMath.h"

namespace sim::game::arena {
namespace {

struct Box {
	Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
	Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
		-std::numeric_limits<float>::max()};
};

// The plane cut to the box: where the box's twelve edges cross it, in order
// round the normal. Fewer than three points: the plane misses the box.
std::vector<Vec3> planeInBox(const Plane& plane, const Box& box) {
	const std::array<Vec3, 8> corners{{{box.lo.x, box.lo.y, box.lo.z}, {box.hi.x, box.lo.y, box.lo.z},
		{box.lo.x, box.hi.y, box.lo.z}, {box.hi.x, box.hi.y, box.lo.z}, {box.lo.x, box.lo.y, box.hi.z},
		{box.hi.x, box.lo.y, box.hi.z}, {box.lo.x, box.hi.y, box.hi.z}, {box.hi.x, box.hi.y, box.hi.z}}};
	// Corners differing in one bit of their index share an edge.
	std::vector<Vec3> points;
	for (int from = 0; from < 8; ++from) {
		for (int bit = 1; bit < 8; bit <<= 1) {
			const int to = from | bit;
			if (to == from) {
				continue;
			}
			const float da = dot(plane.normal, corners[from]) - plane.offset;
			const float db = dot(plane.normal, corners[to]) - plane.offset;
			if ((da < 0.0f && db < 0.0f) || (da > 0.0f && db > 0.0f)) {
				continue;
			}
			const float t = da == db ? 0.0f : da / (da - db);
			points.push_back(corners[from] + (corners[to] - corners[from]) * t);
		}
	}
	if (points.size() < 3) {
		return {};
	}
	Vec3 centre;
	for (const Vec3& p : points) {
		centre += p * (1.0f / static_cast<float>(points.size()));
	}
	// Two axes in the plane, so that the points sort by angle round the centre.
	const Vec3 helper = std::fabs(plane.normal.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
	const Vec3 u = normalized(cross(helper, plane.normal));
	const Vec3 v = cross(plane.normal, u);
	std::sort(points.begin(), points.end(), [&](Vec3 a, Vec3 b) {
		return std::atan2(dot(a - centre, v), dot(a - centre, u)) < std::atan2(dot(b - centre, v), dot(b - centre, u));
	});
	// A corner on the plane is found from each of its edges: once is enough.
	std::vector<Vec3> unique;
	for (const Vec3& p : points) {
		if (unique.empty() || length(p - unique.back()) > 1e-3f) {
			unique.push_back(p);
		}
	}
	while (unique.size() > 1 && length(unique.front() - unique.back()) <= 1e-3f) {
		unique.pop_back();
	}
	return unique;
}

} // namespace

std::vector<Triangle> surfaceTriangles(const ArenaGeometry& geometry) {
	std::vector<Triangle> triangles;
	triangles.reserve(geometry.triangleCount() + 8 * geometry.planes.size());
	Box box;
	for (const Vec3& p : geometry.vertices) {
		box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
		box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
	}
	for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
		triangles.push_back({geometry.vertices[geometry.indices[i]], geometry.vertices[geometry.indices[i + 1]],
			geometry.vertices[geometry.indices[i + 2]]});
	}
	if (geometry.vertices.empty()) {
		return triangles;
	}
	for (const Plane& plane : geometry.planes) {
		const std::vector<Vec3> polygon = planeInBox(plane, box);
		// Sorted counter-clockwise round the normal, so a fan faces the field.
		for (std::size_t i = 2; i < polygon.size(); ++i) {
			triangles.push_back({polygon[0], polygon[i - 1], polygon[i]});
		}
	}
	return triangles;
}

} // namespace sim::game::arena
