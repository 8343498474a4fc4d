/*
 * Tests the speed graph in the "Misc" section: 500 slots of km/h samples in the page state, the
 * overlay with their average and maximum, and the graph's scale. Each drawn frame counts up a
 * frame counter while the plug-in is on, "Misc" is open and the window is shown; when the counter
 * has reached 80, the next counted frame moves the sample index to the next slot and sets the
 * counter back to 1. The sample for that slot is only written when the game thread runs on the
 * next tick, from the local car's velocity, and is 0 without a usable car. renew(pageState) puts
 * the graph's state back as it was at load.
 */
#include <cstring>
#include <string>

#include "tests/ui/PageFixture.h"
#include "tests/support/PluginState.h"

namespace {

class SpeedGraph : public PageFixture {
protected:
	// Plug-in on and "Misc" open, with the graph's clock back at load.
	void showGraph() {
		console("brantel_plugin_enabled 1");
		page().setOpen("Misc", true);
		// The state is renewed last, after the console change and the opened section, so the
		// counts start here; after showGraph, n drawn frames leave the counter at n + 1.
		renew(pageState);
	}
	void placeMovingCar(Vector velocity) {
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0, 0, 17});
		host.withLocalCar([&](auto& car) {
			car.velocity = {velocity.X, velocity.Y, velocity.Z};
		});
	}
	// The two lines of the overlay as the page's text shows them: the log
	// indents the second line like the row it belongs to.
	static std::string overlay(const std::string& average, const std::string& maximum) {
		return "Average speed: " + average + " km/h\n    Max. speed reached: " + maximum + " km/h";
	}
	// Writes a slot directly, with no car or tick needed.
	static void setSample(int slot, float kmh) { pageState.speedSamples[static_cast<std::size_t>(slot)].store(kmh); }
};

TEST_F(SpeedGraph, StartsEmptyOnAScaleOfZeroToHundred) {
	showGraph();
	frame();
	// With no samples, the average and maximum print as 0.000000 and the scale tops out at 100.
	EXPECT_NE(text().find(overlay("0.000000", "0.000000") + " Speed graph"), std::string::npos) << text();
	EXPECT_EQ(pageState.graphScaleMax, 100.0f);
}

struct StatisticsCase {
	float sample;
	const char* average;
	const char* maximum;
	float scaleTop;
};

// One sample in an empty graph: the average divides by all 500 slots, so 120 gives 120 / 500 =
// 0.24 and 83 gives 0.166.
TEST_F(SpeedGraph, StatisticsAndScaleOverAllSlots) {
	// Each expected top is the sample plus 17, and 83 lands exactly on the 100 the empty graph
	// starts with.
	const StatisticsCase cases[] = {
		{120.0f, "0.240000", "120.000000", 137.0f},
		{83.0f, "0.166000", "83.000000", 100.0f},
		{90.0f, "0.180000", "90.000000", 107.0f},
	};
	showGraph();
	for (const StatisticsCase& c : cases) {
		SCOPED_TRACE(c.sample);
		// Renewed for each case, so earlier samples do not count in the average or the maximum.
		renew(pageState);
		setSample(321, c.sample);
		frame();
		EXPECT_NE(text().find(overlay(c.average, c.maximum)), std::string::npos) << text();
		EXPECT_EQ(pageState.graphScaleMax, c.scaleTop);
	}
}

TEST_F(SpeedGraph, SamplesTheCarsFullSpeedEveryEightiethDrawnFrame) {
	const struct {
		Vector velocity;
		float kmh;
	} cases[] = {{{2300, 0, 0}, 82.799995f}, {{1000, 2000, 100}, 80.578903f}};
	showGraph();
	placeMovingCar(cases[0].velocity);
	// With physics off, the velocity set by hand stays the same across ticks.
	host.setPhysicsEnabled(false);
	// Seventy-nine frames after showGraph bring the counter to 80, still without a sample request.
	frame(79);
	tick();
	EXPECT_EQ(pageState.speedSampleIndex.load(), 0);
	EXPECT_EQ(pageState.sampleFrameCounter, 80);
	frame();
	// The next frame asks for a sample in slot 1 and starts the count again at 1.
	EXPECT_EQ(pageState.speedSampleIndex.load(), 1);
	EXPECT_EQ(pageState.sampleFrameCounter, 1);
	EXPECT_EQ(pageState.speedSamples[1].load(), 0.0f) << "stored by the game thread, not yet run";
	tick();
	// The full length of the velocity counts, z included: 2300 gives 82.799995, and the length of
	// (1000, 2000, 100), about 2238.3, gives 80.578903 by the same factor.
	EXPECT_EQ(pageState.speedSamples[1].load(), cases[0].kmh);

	host.withLocalCar([&](auto& car) {
		car.velocity = {cases[1].velocity.X, cases[1].velocity.Y, cases[1].velocity.Z};
	});
	// Eighty more frames reach the next request, for slot 2.
	frame(80);
	tick();
	EXPECT_EQ(pageState.speedSampleIndex.load(), 2);
	EXPECT_EQ(pageState.speedSamples[2].load(), cases[1].kmh);
	frame();
	// The maximum stays with the first, faster sample.
	EXPECT_NE(text().find("Max. speed reached: 82.799995 km/h"), std::string::npos);
}

TEST_F(SpeedGraph, WithoutAUsableCarTheSampleIsZero) {
	showGraph();
	// The 55 written by hand is overwritten with 0, because no car has been placed.
	setSample(1, 55.0f);
	frame(80);
	tick();
	EXPECT_EQ(pageState.speedSamples[1].load(), 0.0f);
}

TEST_F(SpeedGraph, NoFramesCountWhileOffCollapsedOrHidden) {
	showGraph();
	frame(10);
	const int counter = pageState.sampleFrameCounter;
	// Ten frames after showGraph leave the counter at 11.
	ASSERT_EQ(counter, 11);

	console("brantel_plugin_enabled 0");
	// While the plug-in is off, frames do not count and ask for no sample.
	frame(1000);
	EXPECT_EQ(pageState.sampleFrameCounter, counter);
	EXPECT_EQ(pageState.speedSampleIndex.load(), 0);

	console("brantel_plugin_enabled 1");
	page().setOpen("Misc", false);
	frame(1000);
	EXPECT_EQ(pageState.sampleFrameCounter, counter);
	page().setOpen("Misc", true);
	// The setOpen call draws a frame, and that frame already counts because the section is open in
	// it.
	EXPECT_EQ(pageState.sampleFrameCounter, counter + 1) << "the frame that opened it again counts";
	settings().setShown(false);
	frame(1000);
	EXPECT_EQ(pageState.sampleFrameCounter, counter + 1);
	EXPECT_EQ(pageState.speedSampleIndex.load(), 0);
}

// The click draws the frame in which the plug-in turns on, and that frame counts.
TEST_F(SpeedGraph, ClickingTheBoxOnCountsThatVeryFrame) {
	console("brantel_plugin_enabled 0");
	page().setOpen("Misc", true);
	renew(pageState);
	page().click("Enable plugin");
	EXPECT_EQ(pageState.sampleFrameCounter, 2);
}

TEST_F(SpeedGraph, ResetClearsTheSamplesButKeepsIndexAndCounter) {
	showGraph();
	placeMovingCar({2300, 0, 0});
	host.setPhysicsEnabled(false);
	// A hundred and sixty frames make two requests, at the 80th and the 160th, and leave the
	// counter at 1; five more leave it at 6.
	frame(160);
	tick();
	ASSERT_EQ(pageState.speedSampleIndex.load(), 2);
	ASSERT_EQ(pageState.speedSamples[2].load(), 82.799995f);
	frame(5);
	const int counter = pageState.sampleFrameCounter;

	page().click("Misc/12/Reset");
	// Reset zeroes every slot, leaving the index at 2.
	for (const auto& sample : pageState.speedSamples) ASSERT_EQ(sample.load(), 0.0f);
	EXPECT_EQ(pageState.speedSampleIndex.load(), 2);
	EXPECT_EQ(pageState.sampleFrameCounter, counter + 1) << "the press's own frame counts as usual";
	EXPECT_NE(text().find(overlay("0.000000", "0.000000")), std::string::npos);

	// The press left the counter at 7, so 80 − 7 + 1 = 74 frames bring it to 80 and then draw the
	// one frame that asks for slot 3.
	frame(80 - pageState.sampleFrameCounter + 1);
	tick();
	EXPECT_EQ(pageState.speedSampleIndex.load(), 3);
	EXPECT_EQ(pageState.speedSamples[3].load(), 82.799995f);
}

TEST_F(SpeedGraph, TheIndexWrapsAfterFiveHundredRequests) {
	showGraph();
	// With the index at 499, the next request wraps to slot 0.
	pageState.speedSampleIndex.store(499);
	setSample(0, 40.0f);
	frame(80);
	EXPECT_EQ(pageState.speedSampleIndex.load(), 0);
	tick();
	// Slot 0's 40 is replaced by 0, as there is no car.
	EXPECT_EQ(pageState.speedSamples[0].load(), 0.0f) << "the oldest sample is overwritten";
}

TEST_F(SpeedGraph, OverlayTextIsCutToItsBuffer) {
	// The buffer is eight bytes longer than the capacity passed in and filled with '#', so any
	// write past the capacity would show.
	char text[kSpeedGraphOverlayCapacity + 8];
	std::memset(text, '#', sizeof text);
	formatSpeedGraphOverlay({1e30f, 3e38f}, text, kSpeedGraphOverlayCapacity);
	// The text is cut to capacity − 1 characters plus its terminator, and the bytes past the
	// capacity keep their '#'.
	EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(kSpeedGraphOverlayCapacity - 1));
	for (std::size_t i = kSpeedGraphOverlayCapacity; i < sizeof text; ++i) EXPECT_EQ(text[i], '#');
	// The digits are the exact value of the float 1e30 printed with six decimals.
	EXPECT_EQ(std::string(text).rfind("Average speed: 1000000015047466219876688855040.000000 km/h\n", 0), 0u);
}

} // namespace
