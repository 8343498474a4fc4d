/*
 * Tests the page's eight manual-transmission gear sliders through console lines and frames. A gear
 * sitting on the slider bound pageState.gearSliderMax raises the bound by nine each frame, up to
 * kGearSliderMaxLimit. Reset zeroes the gears in order, brings the bound back to 4000 and leads to
 * one configuration write.
 */
#include <string>

#include "tests/ui/PageFixture.h"
#include "src/ui/PageState.h"

namespace {

using GearSliders = PageFixture;

TEST_F(GearSliders, AGearOnTheBoundRaisesItByNineBeforeItsSlider) {
	openAllSections();
	console("brantel_manual_transmission_0 4000");
	frame();
	// Gear 0 at 4000 sits on the bound of 4000, so one frame raises the bound to 4000 + 9 = 4009.
	EXPECT_EQ(pageState.gearSliderMax, 4009);
	// 4000 no longer sits on the bound.
	frame(3);
	EXPECT_EQ(pageState.gearSliderMax, 4009);

	// Held at the top, a slider keeps raising the bound, once per frame.
	console("brantel_manual_transmission_5 4009");
	frame();
	// Gear 5 at 4009 sits on the new bound, so one more frame gives 4009 + 9 = 4018.
	EXPECT_EQ(pageState.gearSliderMax, 4018);

	// The first gear slider is in the Misc section, row 0, with the hidden label "##v"; hovering
	// it makes its tooltip the end of the page text.
	page().hover("Misc/0/##v");
	const std::string shown = text();
	const std::string tooltip = "\nGear 1: 144.000000 km/h\n";
	ASSERT_GT(shown.size(), tooltip.size());
	// Gear 0's value of 4000 is shown as 144 km/h, that is 4000 × 0.036.
	EXPECT_EQ(shown.substr(shown.size() - tooltip.size()), tooltip);
}

TEST_F(GearSliders, ResetZeroesAllEightInOrderRestoresTheBoundAndSavesOnce) {
	openAllSections();
	for (int gear = 0; gear < 8; ++gear) {
		console("brantel_manual_transmission_" + std::to_string(gear) + " " + std::to_string(1000 + gear));
	}
	// Gear 2 at 4000 lands on the bound, so two frames lift the bound above 4000 and leave Reset
	// something to restore.
	console("brantel_manual_transmission_2 4000");
	frame(2);
	ASSERT_GT(pageState.gearSliderMax, 4000);
	// The tick runs the pending closures and takeCalls drops their calls, so only the reset's
	// writes are counted below.
	tick();
	takeCalls();

	page().click("Misc/14/Reset");
	const auto writes = argsOf(takeCalls(), "setValue");
	ASSERT_EQ(writes.size(), 8u);
	for (int gear = 0; gear < 8; ++gear) {
		EXPECT_EQ(writes[static_cast<std::size_t>(gear)],
			nlohmann::json::array({"brantel_manual_transmission_" + std::to_string(gear), 0, "int"}));
	}
	EXPECT_EQ(pageState.gearSliderMax, 4000);
	EXPECT_EQ(configWritesAfterTick(), 1);
}

TEST_F(GearSliders, OnlyTheEighthSliderCarriesALabel) {
	openAllSections();
	// All eight sliders share one line, and only the last one shows the visible label.
	EXPECT_NE(text().find("[ Reset ] 0 0 0 0 0 0 0 0 Manual transmission\n"), std::string::npos) << text();
	page().click("Misc/7/Manual transmission");
	// Slider 6 has only its hidden label, so no item matches this path and the click throws.
	EXPECT_THROW(page().click("Misc/6/Manual transmission"), sim::ui::PageActionFailed);
	page().click("Misc/6/##v");
}

TEST_F(GearSliders, TheBoundStopsAtTheLargestOneASliderTakes) {
	openAllSections();
	// The bound is set 4 below the limit with gear 0 on it, so a raise of nine would pass the
	// limit; the bound is held at the limit instead.
	pageState.gearSliderMax = kGearSliderMaxLimit - 4;
	console("brantel_manual_transmission_0 " + std::to_string(kGearSliderMaxLimit - 4));
	frame();
	EXPECT_EQ(pageState.gearSliderMax, kGearSliderMaxLimit);
	// Sitting on the limit for good: no growth, no overflow, and the slider
	// is still drawn (Dear ImGui refuses a larger bound outright).
	console("brantel_manual_transmission_0 " + std::to_string(kGearSliderMaxLimit));
	frame(5);
	EXPECT_EQ(pageState.gearSliderMax, kGearSliderMaxLimit);
	EXPECT_NE(text().find(std::to_string(kGearSliderMaxLimit) + " 0 0 0 0 0 0 0 Manual transmission"),
		std::string::npos);
}

} // namespace
