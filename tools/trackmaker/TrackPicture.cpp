/*
 * Draws a track as seen from above into an RGBA picture. Canvas fits the surface's x and y extent,
 * plus a margin, into a picture whose longer side is longSide pixels. Filled triangles go through
 * a depth buffer on z, so the higher surface wins where the road passes over itself, while lines
 * and dots are painted over whatever is there. pictureOf fills the shallow triangles first, then
 * outlines the steep ones, then draws the racing line, the gates and the spawn arrow, so each
 * later layer lies on top of the earlier ones.
 */
#include "tools/trackmaker/TrackPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sim/game/VecMath.h"

namespace trackmaker {

namespace {

using sim::game::Vec3;

struct Rgb {
	double r, g, b;
};

class Canvas {
public:
	Canvas(const sim::game::Track& track, int longSide) {
		float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
		minZ_ = minX;
		maxZ_ = -minX;
		for (const Vec3& v : track.surface.vertices) {
			minX = std::min(minX, v.x);
			maxX = std::max(maxX, v.x);
			minY = std::min(minY, v.y);
			maxY = std::max(maxY, v.y);
			minZ_ = std::min(minZ_, v.z);
			maxZ_ = std::max(maxZ_, v.z);
		}
		// The +1 keeps the span above zero for a track with no extent. Example: a 10000 by 5000
		// track gets a margin of 401, spans of 10802 by 5802, and at longSide 1000 a scale of
		// about 0.0926, giving a picture of 1000 by 538 pixels.
		const double margin = 0.04 * std::max(maxX - minX, maxY - minY) + 1.0;
		originX_ = minX - margin;
		originY_ = minY - margin;
		const double spanX = maxX - minX + 2 * margin, spanY = maxY - minY + 2 * margin;
		scale_ = longSide / std::max(spanX, spanY);
		picture_.width = std::max(1, static_cast<int>(std::ceil(spanX * scale_)));
		picture_.height = std::max(1, static_cast<int>(std::ceil(spanY * scale_)));
		picture_.rgba.assign(static_cast<std::size_t>(picture_.width) * picture_.height * 4, 255);
		// Starting at minus infinity lets the first triangle over a pixel always pass the depth
		// test.
		depth_.assign(static_cast<std::size_t>(picture_.width) * picture_.height,
			-std::numeric_limits<double>::infinity());
		for (int y = 0; y < picture_.height; ++y) {
			for (int x = 0; x < picture_.width; ++x) {
				put(x, y, {28, 32, 38});
			}
		}
	}

	double px(const Vec3& v) const { return (v.x - originX_) * scale_; }
	double py(const Vec3& v) const { return (v.y - originY_) * scale_; }

	Rgb heightColour(double z) const {
		// Where all heights are equal, every face gets the low colour, which also avoids dividing
		// by zero.
		const double t = maxZ_ > minZ_ ? (z - minZ_) / (maxZ_ - minZ_) : 0.0;
		const Rgb low{70, 90, 120}, high{235, 215, 140};
		return {low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t};
	}

	void fill(const Vec3& a, const Vec3& b, const Vec3& c, Rgb colour) {
		const double ax = px(a), ay = py(a), bx = px(b), by = py(b), cx = px(c), cy = py(c);
		// Twice the signed area in pixel space. Dividing the weights below by it makes all three
		// positive inside the triangle for either winding, and a face seen edge-on is skipped.
		const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
		if (std::fabs(area) < 1e-9) {
			return;
		}
		const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
		const int x1 = std::min(picture_.width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
		const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
		const int y1 = std::min(picture_.height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
		for (int y = y0; y <= y1; ++y) {
			for (int x = x0; x <= x1; ++x) {
				const double sx = x + 0.5, sy = y + 0.5;
				const double wa = ((bx - sx) * (cy - sy) - (by - sy) * (cx - sx)) / area;
				const double wb = ((cx - sx) * (ay - sy) - (cy - sy) * (ax - sx)) / area;
				const double wc = 1.0 - wa - wb;
				if (wa < 0 || wb < 0 || wc < 0) {
					continue;
				}
				const double z = wa * a.z + wb * b.z + wc * c.z;
				double& d = depth_[static_cast<std::size_t>(y) * picture_.width + x];
				// With >=, a later triangle at the same height overwrites an earlier one.
				if (z >= d) {
					d = z;
					put(x, y, colour);
				}
			}
		}
	}

	void line(const Vec3& a, const Vec3& b, Rgb colour, int thickness) {
		const double ax = px(a), ay = py(a), bx = px(b), by = py(b);
		// One sample per pixel of length, so the line has no gaps.
		const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay))));
		for (int i = 0; i <= steps; ++i) {
			const double t = static_cast<double>(i) / steps;
			dot(ax + (bx - ax) * t, ay + (by - ay) * t, colour, thickness);
		}
	}

	void dot(double cx, double cy, Rgb colour, int radius) {
		for (int y = static_cast<int>(cy) - radius; y <= static_cast<int>(cy) + radius; ++y) {
			for (int x = static_cast<int>(cx) - radius; x <= static_cast<int>(cx) + radius; ++x) {
				// The half pixel added to the radius rounds the disc out to cover its rim pixels.
				if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= (radius + 0.5) * (radius + 0.5)) {
					put(x, y, colour);
				}
			}
		}
	}

	Picture take() { return std::move(picture_); }

private:
	void put(int x, int y, Rgb c) {
		// Anything outside the picture is dropped, so callers need not clip.
		if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) {
			return;
		}
		unsigned char* p = &picture_.rgba[(static_cast<std::size_t>(y) * picture_.width + x) * 4];
		p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0));
		p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0));
		p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0));
		p[3] = 255;
	}

	Picture picture_;
	std::vector<double> depth_;
	double originX_ = 0, originY_ = 0, scale_ = 1;
	float minZ_ = 0, maxZ_ = 0;
};

} // namespace

Picture pictureOf(const sim::game::Track& track, int longSide) {
	Canvas canvas(track, longSide);
	const auto& m = track.surface;
	const Vec3 light = Vec3{-0.4f, -0.5f, 0.77f} * (1.0f / length(Vec3{-0.4f, -0.5f, 0.77f}));
	std::vector<std::array<Vec3, 3>> steep;
	for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
		const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
		Vec3 n = cross(b - a, c - a);
		const float len = length(n);
		if (len <= 0.0f) {
			continue;
		}
		n *= 1.0f / len;
		// The normal is turned upward so that shading does not depend on the face's winding.
		if (n.z < 0.0f) {
			n *= -1.0f;
		}
		// Seen from above a steep face is a sliver: outlined instead.
		if (n.z < 0.35f) {
			steep.push_back({a, b, c});
			continue;
		}
		const Rgb base = canvas.heightColour((a.z + b.z + c.z) / 3.0);
		// Shading runs from 0.55 for faces turned away from the light to 1.0 for faces facing it.
		const double shade = 0.55 + 0.45 * std::max(0.0f, dot(n, light));
		canvas.fill(a, b, c, {base.r * shade, base.g * shade, base.b * shade});
	}
	for (const auto& t : steep) {
		const Rgb edge = {150, 150, 160};
		canvas.line(t[0], t[1], edge, 0);
		canvas.line(t[1], t[2], edge, 0);
		canvas.line(t[2], t[0], edge, 0);
	}
	for (std::size_t i = 0; i + 1 < track.line.size(); ++i) {
		canvas.line(track.line[i], track.line[i + 1], {220, 40, 40}, 1);
	}
	for (std::size_t g = 0; g < track.gates.size(); ++g) {
		const auto& c = track.gates[g].corners;
		// The first gate is drawn white, the others yellow.
		const Rgb colour = g == 0 ? Rgb{255, 255, 255} : Rgb{250, 200, 30};
		for (std::size_t k = 0; k < 4; ++k) {
			canvas.line(c[k], c[(k + 1) % 4], colour, 1);
		}
	}
	// 32768 units make half a turn. Example: 16384 gives π/2, so the arrow points 600 along +y.
	const double yaw = track.spawnYaw / 32768.0 * 3.14159265358979;
	const Vec3 ahead =
		track.spawn + Vec3{static_cast<float>(std::cos(yaw)), static_cast<float>(std::sin(yaw)), 0} * 600.0f;
	canvas.line(track.spawn, ahead, {60, 140, 255}, 1);
	canvas.dot(canvas.px(track.spawn), canvas.py(track.spawn), {60, 140, 255}, 5);
	return canvas.take();
}

} // namespace trackmaker
