#pragma once
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "sim/game/arena/StandardArena.h"

// Rays against the arena's plain geometry, in double precision, with no
// engine: what the geometry's tests look at it with.
namespace sim::game::arena::testing {

struct D3 {
	double x = 0.0;
	double y = 0.0;
	double z = 0.0;
};
inline D3 operator+(D3 a, D3 b) {
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline D3 operator-(D3 a, D3 b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline D3 operator*(D3 a, double s) {
	return {a.x * s, a.y * s, a.z * s};
}
inline double dot(D3 a, D3 b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline D3 cross(D3 a, D3 b) {
	return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(D3 a) {
	return std::sqrt(dot(a, a));
}
inline D3 unit(D3 a) {
	return a * (1.0 / norm(a));
}
inline D3 of(Vec3 v) {
	return {v.x, v.y, v.z};
}

struct Hit {
	double distance = 0.0;
	D3 point;
	D3 normal; // the surface's, unit length, towards the side it faces
	bool plane = false;
	std::size_t index = 0; // the triangle's or the plane's
};

class ArenaRays {
public:
	explicit ArenaRays(const ArenaGeometry& geometry) {
		for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
			const D3 a = of(geometry.vertices[geometry.indices[t]]);
			const D3 b = of(geometry.vertices[geometry.indices[t + 1]]);
			const D3 c = of(geometry.vertices[geometry.indices[t + 2]]);
			triangles_.push_back({a, b - a, c - a, unit(cross(b - a, c - a)),
				{std::fmin(a.x, std::fmin(b.x, c.x)), std::fmin(a.y, std::fmin(b.y, c.y)),
					std::fmin(a.z, std::fmin(b.z, c.z))},
				{std::fmax(a.x, std::fmax(b.x, c.x)), std::fmax(a.y, std::fmax(b.y, c.y)),
					std::fmax(a.z, std::fmax(b.z, c.z))}});
		}
		for (const Plane& p : geometry.planes) {
			planes_.push_back({of(p.normal), p.offset});
		}
	}

	// The nearest surface along the ray (dir of unit length) within `reach`,
	// either side of it.
	std::optional<Hit> first(D3 from, D3 dir, double reach = kFar) const {
		std::optional<Hit> best;
		const Box box = boxOf(from, from + dir * reach);
		const auto consider = [&](double t, D3 normal, bool plane, std::size_t index) {
			if (t > 1e-9 && t <= reach && (!best || t < best->distance)) {
				best = Hit{t, from + dir * t, normal, plane, index};
			}
		};
		for (std::size_t i = 0; i < triangles_.size(); ++i) {
			if (!box.meets(triangles_[i])) {
				continue;
			}
			if (const auto t = alongTriangle(triangles_[i], from, dir)) {
				consider(*t, triangles_[i].normal, false, i);
			}
		}
		for (std::size_t i = 0; i < planes_.size(); ++i) {
			const double facing = dot(planes_[i].normal, dir);
			if (facing != 0.0) {
				consider((planes_[i].offset - dot(planes_[i].normal, from)) / facing, planes_[i].normal, true, i);
			}
		}
		return best;
	}

	// How many times the segment from a to b passes through a surface.
	int crossings(D3 a, D3 b) const {
		int count = meshCrossings(a, b);
		for (const auto& p : planes_) {
			const double sa = dot(p.normal, a) - p.offset, sb = dot(p.normal, b) - p.offset;
			count += (sa < 0.0) != (sb < 0.0);
		}
		return count;
	}

	int meshCrossings(D3 a, D3 b) const {
		const D3 dir = b - a;
		const Box box = boxOf(a, b);
		int count = 0;
		for (const auto& tri : triangles_) {
			if (!box.meets(tri)) {
				continue;
			}
			if (const auto t = alongTriangle(tri, a, dir); t && *t > 0.0 && *t < 1.0) {
				++count;
			}
		}
		return count;
	}

	// Inside the field or a goal: in front of every plane, and reached from
	// a point known to be inside through an even number of the mesh's
	// triangles. The planes bound a convex space, so the way there meets no
	// plane; the known points are off every edge of the grid the mesh is laid
	// out on, and the nearest of them is taken.
	bool inside(D3 p) const {
		for (const auto& pl : planes_) {
			if (dot(pl.normal, p) - pl.offset < 0.0) {
				return false;
			}
		}
		const D3* from = &kInsidePoints[0];
		for (const D3& known : kInsidePoints) {
			if (norm(known - p) < norm(*from - p)) {
				from = &known;
			}
		}
		return meshCrossings(*from, p) % 2 == 0;
	}

	// The distance from p to the nearest surface.
	double clearance(D3 p) const {
		double best = std::numeric_limits<double>::infinity();
		for (const auto& tri : triangles_) {
			best = std::fmin(best, distanceToTriangle(tri, p));
		}
		for (const auto& pl : planes_) {
			best = std::fmin(best, std::fabs(dot(pl.normal, p) - pl.offset));
		}
		return best;
	}

	std::size_t triangleCount() const { return triangles_.size(); }

	static constexpr double kFar = 20000.0; // beyond every surface from anywhere inside
	static constexpr D3 kInsidePoints[] = {{13.37, -21.91, 777.7}, {2513.1, 3011.7, 700.3}, {-2487.3, 3009.1, 690.7},
		{2491.9, -2993.3, 711.1}, {-2509.7, -3017.9, 705.9}, {3507.9, 13.1, 1009.3}, {-3493.3, -7.9, 991.1},
		{11.3, 5557.7, 311.1}, {-9.7, -5561.3, 307.3}};

private:
	struct Triangle {
		D3 a, e1, e2, normal;
		D3 low, high; // its bounding box
	};
	struct Box {
		D3 low, high;
		bool meets(const Triangle& t) const {
			return t.low.x <= high.x && t.high.x >= low.x && t.low.y <= high.y && t.high.y >= low.y && t.low.z <= high.z
				&& t.high.z >= low.z;
		}
	};
	static Box boxOf(D3 a, D3 b) {
		return {{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
			{std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}};
	}
	struct PlaneD {
		D3 normal;
		double offset;
	};

	static std::optional<double> alongTriangle(const Triangle& tri, D3 from, D3 dir) {
		const D3 p = cross(dir, tri.e2);
		const double det = dot(tri.e1, p);
		if (std::fabs(det) < 1e-12) {
			return std::nullopt;
		}
		const D3 s = from - tri.a;
		const double u = dot(s, p) / det;
		if (u < 0.0 || u > 1.0) {
			return std::nullopt;
		}
		const D3 q = cross(s, tri.e1);
		const double v = dot(dir, q) / det;
		if (v < 0.0 || u + v > 1.0) {
			return std::nullopt;
		}
		return dot(tri.e2, q) / det;
	}

	static double distanceToSegment(D3 p, D3 a, D3 b) {
		const D3 ab = b - a;
		const double t = std::fmax(0.0, std::fmin(1.0, dot(p - a, ab) / dot(ab, ab)));
		return norm(p - (a + ab * t));
	}

	static double distanceToTriangle(const Triangle& tri, D3 p) {
		const D3 s = p - tri.a;
		const double h = dot(s, tri.normal);
		const D3 onPlane = s - tri.normal * h;
		// The foot's barycentric coordinates: inside, the distance is the height.
		const double d00 = dot(tri.e1, tri.e1), d01 = dot(tri.e1, tri.e2), d11 = dot(tri.e2, tri.e2);
		const double d20 = dot(onPlane, tri.e1), d21 = dot(onPlane, tri.e2);
		const double den = d00 * d11 - d01 * d01;
		const double v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
		if (v >= 0.0 && w >= 0.0 && v + w <= 1.0) {
			return std::fabs(h);
		}
		const D3 b = tri.a + tri.e1, c = tri.a + tri.e2;
		return std::fmin(distanceToSegment(p, tri.a, b),
			std::fmin(distanceToSegment(p, b, c), distanceToSegment(p, c, tri.a)));
	}

	std::vector<Triangle> triangles_;
	std::vector<PlaneD> planes_;
};

} // namespace sim::game::arena::testing
