// The overlay as a person sees it: drawn through the renderer offscreen and
// read back from the PNG.
#include <stb_image.h>

#include <cmath>
#include <memory>

#include "tests/render/SpeedometerFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"
#include "sim/render/FrameRenderer.h"

namespace {

struct Image {
	int width = 0, height = 0;
	std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
	int luminance(int x, int y) const {
		const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
		return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
	}
	// The darkest and brightest pixel of a neighbourhood or rectangle.
	int darkest(int x0, int y0, int x1, int y1) const {
		int best = 255;
		for (int y = y0; y <= y1; ++y)
			for (int x = x0; x <= x1; ++x) best = std::min(best, luminance(x, y));
		return best;
	}
	int brightest(int x0, int y0, int x1, int y1) const {
		int best = 0;
		for (int y = y0; y <= y1; ++y)
			for (int x = x0; x <= x1; ++x) best = std::max(best, luminance(x, y));
		return best;
	}
};

Image load(const std::filesystem::path& file) {
	Image image;
	int channels = 0;
	image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 4));
	return image;
}

using SpeedometerScreenshot = SpeedometerFixture;

TEST_F(SpeedometerScreenshot, ShowsNeedleAndLabelWhereTheCallsPutThem) {
	// Third gear (top speed 2000) at 500 uu/s, scale 2, dial at (100, 50):
	// needle from (356, 334) to (174, 153), label "3" at (349, 391), 14 x 26.
	console("brantel_speedgui_horizontal 100");
	console("brantel_speedgui_vertical 50");
	console("brantel_speedgui_scale 2");
	console("brantel_manual_transmission_0 1000");
	console("brantel_manual_transmission_1 1500");
	console("brantel_manual_transmission_2 2000");
	storeRelaxed(carControlState.currentGear, 3);
	setForwardSpeed(500.0f);

	sim::render::FrameRenderer renderer(host);
	renderer.frame();
	const auto file = root / "frame.png";
	ASSERT_NO_THROW(renderer.screenshot(file));
	const Image image = load(file);
	ASSERT_TRUE(image.pixels) << stbi_failure_reason();
	ASSERT_EQ(image.width, renderer.width());
	ASSERT_EQ(image.height, renderer.height());

	// Along the needle: black on the light face.
	for (float t : {0.2f, 0.5f, 0.8f}) {
		const int x = static_cast<int>(std::lround(356 + (174 - 356) * t));
		const int y = static_cast<int>(std::lround(334 + (153 - 334) * t));
		EXPECT_LT(image.darkest(x - 1, y - 1, x + 1, y + 1), 60) << "needle at t=" << t;
	}
	// Where the needle would stand for the mirrored speed there is only face.
	EXPECT_GT(image.darkest(356 + 91 - 1, 243 - 1, 356 + 91 + 1, 243 + 1), 180);
	// The dial itself: face to the left of the pivot, below the horizontal.
	EXPECT_GT(image.luminance(256, 374), 200);
	// The label: white glyph pixels on the dark plate.
	EXPECT_GT(image.brightest(349, 391, 349 + 13, 391 + 25), 200);
	// Beside the label the plate is dark, so the bright pixels are the label's.
	EXPECT_LT(image.brightest(349 - 24, 391 + 4, 349 - 16, 391 + 20), 90);
}

} // namespace
