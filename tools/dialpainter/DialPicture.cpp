#include "tools/dialpainter/DialPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dialpainter {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
	double r, g, b, a;
};

struct Point {
	double x, y;
};

// Everything is laid out for a 256-pixel-wide dial and scaled from there, so
// the proportions hold for any size.
struct Layout {
	double unit;      // pixels per design pixel
	Point pivot;
	double outerRadius;
	double lowerRadius; // vertical radius of the bowl below the pivot
	double bezel;
	double scaleOuter;
	double minorInner;
	double majorInner;
	double redInner;
	Point plateCentre;
	Point plateHalfSize;
	double plateCorner;
	double hubRadius;
};

Layout makeLayout(int width, int height) {
	Layout l{};
	l.unit = width / 256.0;
	l.pivot = {width / 2.0, height / 1.8};
	l.outerRadius = width / 2.0 - 1.0 * l.unit;
	// The bowl ends just above the bottom edge.
	l.lowerRadius = std::max(height - l.pivot.y - 3.0 * l.unit, 1.0);
	l.bezel = 6.0 * l.unit;
	l.scaleOuter = l.outerRadius - l.bezel - 3.0 * l.unit;
	l.minorInner = l.scaleOuter - 9.0 * l.unit;
	l.majorInner = l.scaleOuter - 20.0 * l.unit;
	l.redInner = l.scaleOuter - 16.0 * l.unit;
	// The label's top-left corner is at two thirds of the height and the font
	// is 13 pixels high at scale 1; the plate is wide enough for "R8".
	l.plateCentre = {width / 2.0, height * 2.0 / 3.0 + 6.5 * (height / 256.0)};
	l.plateHalfSize = {22.0 * l.unit, 12.0 * l.unit};
	l.plateCorner = 6.0 * l.unit;
	l.hubRadius = 9.0 * l.unit;
	return l;
}

// Position along the scale, 0 at the left end, 1 at the right, for a point
// above the pivot; negative below the left horizontal, above 1 below the right.
double scaleFraction(const Layout& l, Point p) {
	const double angle = std::atan2(p.y - l.pivot.y, p.x - l.pivot.x); // -pi..pi, y down
	// The needle's angle runs from pi (left) to 2 pi (right) through 3 pi / 2 (up).
	double needleAngle = angle < 0 ? angle + 2.0 * kPi : angle;
	if (needleAngle < kPi / 2.0) {
		needleAngle += 2.0 * kPi; // just below the right horizontal
	}
	return (needleAngle - kPi) / kPi;
}

bool insideFace(const Layout& l, Point p, double inset) {
	const double dx = p.x - l.pivot.x;
	const double dy = p.y - l.pivot.y;
	const double rx = l.outerRadius - inset;
	const double ry = (dy < 0 ? l.outerRadius : l.lowerRadius) - inset;
	if (rx <= 0 || ry <= 0) {
		return false;
	}
	return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
}

double distance(Point a, Point b) {
	return std::hypot(a.x - b.x, a.y - b.y);
}

// A radial mark of the scale at the given fraction, as a segment with a width.
bool insideTick(const Layout& l, Point p, double fraction, double inner, double outer, double halfWidth) {
	const double angle = kPi + fraction * kPi;
	const Point direction{std::cos(angle), std::sin(angle)};
	const double along = (p.x - l.pivot.x) * direction.x + (p.y - l.pivot.y) * direction.y;
	const double across = -(p.x - l.pivot.x) * direction.y + (p.y - l.pivot.y) * direction.x;
	return along >= inner && along <= outer && std::abs(across) <= halfWidth;
}

bool insideScaleTicks(const Layout& l, Point p, bool major) {
	const double fraction = scaleFraction(l, p);
	if (fraction < -0.02 || fraction > 1.02) {
		return false;
	}
	const int divisions = major ? 8 : 40;
	const double nearest = std::round(fraction * divisions) / divisions;
	if (major) {
		return insideTick(l, p, nearest, l.majorInner, l.scaleOuter, 1.6 * l.unit);
	}
	return insideTick(l, p, nearest, l.minorInner, l.scaleOuter, 0.8 * l.unit);
}

// The last fifth of the scale: time to shift up.
bool insideRedZone(const Layout& l, Point p) {
	const double r = distance(p, l.pivot);
	if (r < l.redInner || r > l.scaleOuter) {
		return false;
	}
	if (p.y > l.pivot.y) {
		return false;
	}
	const double fraction = scaleFraction(l, p);
	return fraction >= 0.8 && fraction <= 1.0;
}

// A thin arc along the outer end of the marks.
bool insideScaleArc(const Layout& l, Point p) {
	const double r = distance(p, l.pivot);
	return p.y <= l.pivot.y && r <= l.scaleOuter && r >= l.scaleOuter - 1.5 * l.unit;
}

bool insidePlate(const Layout& l, Point p) {
	const double qx = std::abs(p.x - l.plateCentre.x) - (l.plateHalfSize.x - l.plateCorner);
	const double qy = std::abs(p.y - l.plateCentre.y) - (l.plateHalfSize.y - l.plateCorner);
	const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
	const double inside = std::min(std::max(qx, qy), 0.0);
	return outside + inside <= l.plateCorner;
}

// The colour of one sample point: the top-most layer that covers it.
Colour sampleColour(const Layout& l, Point p) {
	constexpr Colour kClear{0, 0, 0, 0};
	constexpr Colour kBezel{38, 40, 46, 255};
	constexpr Colour kFace{240, 238, 230, 255};
	constexpr Colour kMinor{90, 90, 96, 255};
	constexpr Colour kMajor{24, 24, 28, 255};
	constexpr Colour kRed{214, 38, 38, 255};
	constexpr Colour kPlate{38, 40, 46, 255};
	constexpr Colour kHub{60, 62, 70, 255};
	constexpr Colour kHubCap{170, 172, 180, 255};

	if (!insideFace(l, p, 0.0)) {
		return kClear;
	}
	if (!insideFace(l, p, l.bezel)) {
		return kBezel;
	}
	if (distance(p, l.pivot) <= l.hubRadius * 0.45) {
		return kHubCap;
	}
	if (distance(p, l.pivot) <= l.hubRadius) {
		return kHub;
	}
	if (insidePlate(l, p)) {
		return kPlate;
	}
	if (insideScaleTicks(l, p, true)) {
		return kMajor;
	}
	if (insideRedZone(l, p)) {
		return kRed;
	}
	if (insideScaleTicks(l, p, false) || insideScaleArc(l, p)) {
		return kMinor;
	}
	return kFace;
}

unsigned char toByte(double value) {
	return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

Picture paintDial(int width, int height) {
	Picture picture;
	if (width <= 0 || height <= 0) {
		return picture;
	}
	picture.width = width;
	picture.height = height;
	picture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
	const Layout layout = makeLayout(width, height);

	// 8 x 8 samples a pixel, averaged with premultiplied alpha so that edges
	// against the clear background don't darken.
	constexpr int kSamples = 8;
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			double r = 0, g = 0, b = 0, a = 0;
			for (int sy = 0; sy < kSamples; ++sy) {
				for (int sx = 0; sx < kSamples; ++sx) {
					const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
					const Colour c = sampleColour(layout, p);
					const double alpha = c.a / 255.0;
					r += c.r * alpha;
					g += c.g * alpha;
					b += c.b * alpha;
					a += alpha;
				}
			}
			const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
			if (a > 0) {
				picture.rgba[at + 0] = toByte(r / a);
				picture.rgba[at + 1] = toByte(g / a);
				picture.rgba[at + 2] = toByte(b / a);
				picture.rgba[at + 3] = toByte(a / (kSamples * kSamples) * 255.0);
			}
		}
	}
	return picture;
}

} // namespace dialpainter
