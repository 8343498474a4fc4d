// The committed dial is the painter's output, and the painting suits the
// needle the overlay draws over it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include "tools/dialpainter/DialPicture.h"

namespace {

struct Rgba {
	int r, g, b, a;
};

Rgba at(const dialpainter::Picture& p, int x, int y) {
	const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
	return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

int luminance(Rgba c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

TEST(DialPicture, CommittedAssetIsThePaintersOutput) {
	const auto file = std::filesystem::path(BRANTEL_SOURCE_DIR) / "assets" / "speedometer.png";
	int width = 0, height = 0, channels = 0;
	unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
	ASSERT_NE(pixels, nullptr) << file;
	const dialpainter::Picture painted = dialpainter::paintDial(256, 256);
	ASSERT_EQ(width, painted.width);
	ASSERT_EQ(height, painted.height);
	const bool same = std::equal(painted.rgba.begin(), painted.rgba.end(), pixels);
	stbi_image_free(pixels);
	EXPECT_TRUE(same) << "assets/speedometer.png is out of date: ninja paint-dial";
}

class DialLayout : public ::testing::TestWithParam<int> {};

// Checked at fractions of the size, so any width keeps the layout.
TEST_P(DialLayout, FitsTheNeedleAndTheLabel) {
	const int w = GetParam();
	const dialpainter::Picture dial = dialpainter::paintDial(w, w);
	const double pivotX = w / 2.0, pivotY = w / 1.8, needle = w / 2.0;
	auto alongNeedle = [&](double fraction, double reach) {
		const double angle = M_PI + fraction * M_PI;
		return at(dial, static_cast<int>(pivotX + std::cos(angle) * needle * reach),
			static_cast<int>(pivotY + std::sin(angle) * needle * reach));
	};
	// A dark hub under the pivot, where the needle starts.
	EXPECT_LT(luminance(at(dial, static_cast<int>(pivotX) + w / 64, static_cast<int>(pivotY))), 200);
	EXPECT_EQ(at(dial, static_cast<int>(pivotX), static_cast<int>(pivotY)).a, 255);
	// Light face half way out along the whole sweep, so a black needle shows.
	for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
		const Rgba face = alongNeedle(fraction, 0.5);
		EXPECT_GT(luminance(face), 200) << "fraction " << fraction;
		EXPECT_EQ(face.a, 255);
	}
	// A red zone just before the right end of the scale, none at the left.
	const Rgba red = alongNeedle(0.9, 0.82);
	EXPECT_GT(red.r, 180);
	EXPECT_LT(red.g, 80);
	EXPECT_LT(alongNeedle(0.1, 0.82).r - alongNeedle(0.1, 0.82).g, 40);
	// A dark plate for the white gear label two thirds of the way down.
	const Rgba plate = at(dial, w / 2, static_cast<int>(w * 2.0 / 3.0 + w * 6.5 / 256.0));
	EXPECT_LT(luminance(plate), 80);
	EXPECT_EQ(plate.a, 255);
	// Round: the corners stay clear.
	EXPECT_EQ(at(dial, 0, 0).a, 0);
	EXPECT_EQ(at(dial, w - 1, w - 1).a, 0);
	// Anti-aliased: the rim has pixels between clear and opaque.
	int partial = 0;
	for (int x = 0; x < w; ++x) {
		const int alpha = at(dial, x, static_cast<int>(pivotY) - w / 3).a;
		partial += alpha > 0 && alpha < 255 ? 1 : 0;
	}
	EXPECT_GE(partial, 2);
}

INSTANTIATE_TEST_SUITE_P(Widths, DialLayout, ::testing::Values(128, 256, 320),
	[](const auto& test) { return "width_" + std::to_string(test.param); });

} // namespace
