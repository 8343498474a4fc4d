/*
 * Drives the plug-in's settings page through PageFixture: it clicks, hovers, types into and opens
 * the page's paths such as "Basic/1/Reset", then checks the text log the page drew and the calls
 * recorded from it. The checks cover the calls each write makes (setValue with a name, a value and
 * a type, then a writeconfig run on the next tick), the tooltips, the folded sections, the fit of
 * the window at several widths, and the ball button. takeCalls() clears the recorded calls, so
 * each test calls it before the action it measures. Only paths drawn in the current frame can be
 * acted on; any other path throws PageActionFailed.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "tests/ui/PageFixture.h"

namespace {

using SettingsPage = PageFixture;

// One Reset button of the page: the setting it resets, a value to change the setting to first, the
// field's text expected after the press, and the typed value the reset must write.
struct ResetCase {
	const char* button;
	const char* setting;
	const char* changedTo;
	const char* shownAfterReset; // the field's text in the log
	// Picks the type the write must carry, "float" or "int", and the way the written value is
	// compared.
	bool isFloat;
	double resetValue;
};

// The numbers in the button paths are the rows' ids within their sections; for example, Basic/1
// resets brantel_max_speed, which shows as 2300 after the reset.
const ResetCase kResetCases[] = {
	{"Basic/1/Reset", "brantel_max_speed", "5000", "{ 2300 } Max speed", false, 2300},
	{"Basic/2/Reset", "brantel_boost_acceleration", "2.5", "{ 1.00 } Boost acceleration", true, 1.0},
	{"Basic/3/Reset", "brantel_gravity", "900", "{ 650 } Gravity", false, 650},
	{"Basic/15/Reset", "brantel_dynamic_gravity_multiplier", "4", "{ 1 } Dynamic gravity multiplier", false, 1},
	{"Advanced/5/Reset", "brantel_torque_addition", "50", "{ 0 } Torque", false, 0},
	{"Advanced/6/Reset", "brantel_torque_progression_limit", "1000", "{ 2300 } Torque progression limit", false, 2300},
	{"Advanced/7/Reset", "brantel_max_angular_speed", "8", "{ 5.5 } Max angular speed", true, 5.5},
	{"Advanced/8/Reset", "brantel_base_speed_multiplier", "2", "{ 1.0000 } Base speed multiplier", true, 1.0},
	{"Advanced/9/Reset", "brantel_base_speed_limit", "3000", "{ 1800 } Base speed limit", false, 1800},
	{"Advanced/11/Reset", "brantel_braking_force_multiplier", "3", "{ 1.0000 } Braking force multiplier", true, 1.0},
	{"Misc/4/Reset", "brantel_car_scale", "2", "{ 1.000 } Car scale", true, 1.0},
	{"Misc/10/Reset", "brantel_auto_acceleration", "1500", "{ 0 } Auto acceleration", false, 0},
	{"Misc/13/Reset", "brantel_auto_acceleration_addition_subtraction", "10",
		"{ 0 } Auto acceleration addition and subtraction", false, 0},
};

TEST_F(SettingsPage, EachResetWritesItsValueWithItsTypeAndSavesOnce) {
	openAllSections();
	for (const ResetCase& reset : kResetCases) {
		SCOPED_TRACE(reset.button);
		// Moves the setting away from its default through the console, so the reset has something
		// to change; after the tick, takeCalls() drops the calls this change made.
		console(std::string(reset.setting) + " " + reset.changedTo);
		tick();
		takeCalls();

		page().click(reset.button);
		// Drawn in the same frame as the press, already with the reset value.
		EXPECT_NE(text().find(reset.shownAfterReset), std::string::npos) << text();
		const auto writes = argsOf(takeCalls(), "setValue");
		// Exactly one setValue call per press: a second write, such as one from the field redrawn
		// with the old value, would fail here.
		ASSERT_EQ(writes.size(), 1u);
		EXPECT_EQ(writes[0][0], reset.setting);
		// The third argument is the type name; for example, brantel_boost_acceleration must go out
		// as a float of 1.0, and brantel_gravity as the int 650.
		EXPECT_EQ(writes[0][2], reset.isFloat ? "float" : "int");
		if (reset.isFloat) {
			EXPECT_EQ(traced(writes[0][1]), static_cast<float>(reset.resetValue));
		} else {
			EXPECT_EQ(writes[0][1].get<int>(), static_cast<int>(reset.resetValue));
		}
		// The write is followed by one configuration write, run on the next tick.
		EXPECT_EQ(configWritesAfterTick(), 1);
	}
}

// Nothing of the page reaches past the window's right edge, where a label
// would be cut off: at the window's first size, and narrower or wider.
TEST_F(SettingsPage, EveryLabelFitsInTheWindowAtAnyWidth) {
	openAllSections();
	// Two frames, so the opened sections have been laid out once before being measured.
	frame(2);
	// (Below about 640 pixels the row of eight fixed-size gear sliders alone
	// is wider than the window.)
	for (const float width : {0.0f, 700.0f, 820.0f, 1200.0f}) {
		SCOPED_TRACE(width);
		if (width > 0.0f) {
			// SetWindowSize works on ImGui's current context, so the renderer's context is made
			// current first.
			ImGui::SetCurrentContext(sim::render::FrameRenderer::active()->context());
			ImGui::SetWindowSize("Settings", ImVec2(width, 600.0f));
			frame(2);
		}
		const ImGuiWindow* window = settings().lastPage().window;
		ASSERT_NE(window, nullptr);
		// CursorMaxPos.x is as far right as any item reached, and WorkRect.Max.x is where the
		// window's content area ends; half a pixel is allowed for rounding.
		EXPECT_LE(window->DC.CursorMaxPos.x, window->WorkRect.Max.x + 0.5f);
	}
}

// How to type a value is the host's to say, above the page; the page's own
// texts stay the plug-in's.
TEST_F(SettingsPage, TheHostSaysAboveThePageHowToTypeAValue) {
	openAllSections();
	frame();
	// A position of 0 means the host's text starts with the hint, while the page's own text holds
	// no copy of it.
	EXPECT_EQ(settings().lastHostText().find("Double-click or ctrl+click a value to type a number"), 0u)
		<< settings().lastHostText();
	EXPECT_EQ(text().find("ctrl+click"), std::string::npos);
}

TEST_F(SettingsPage, TypedValueIsWrittenOnceAndSaved) {
	openAllSections();
	takeCalls();
	page().input("Basic/Max speed", "3000");
	const auto writes = argsOf(takeCalls(), "setValue");
	ASSERT_EQ(writes.size(), 1u);
	EXPECT_EQ(writes[0], nlohmann::json::parse(R"(["brantel_max_speed",3000,"int"])"));
	EXPECT_EQ(configWritesAfterTick(), 1);
	EXPECT_EQ(host.variables().value(*host.variables().find("brantel_max_speed")), "3000");
}

// The configuration write that follows every write of the page waits for the
// game thread and goes out without the log flag, also in an online game.
TEST_F(SettingsPage, AWriteAsksForOneConfigurationWriteOnTheGameThreadEvenOnline) {
	// In an online game the configuration write must still go out.
	host.setPlace(sim::Place::Online);
	tick();
	takeCalls();
	page().click("Enable plugin");
	// The click itself runs no command: the write waits for the game thread.
	EXPECT_TRUE(commandsOf(takeCalls()).empty());
	tick();
	const auto commands = argsOf(takeCalls(), "executeCommand");
	ASSERT_EQ(commands.size(), 1u);
	EXPECT_EQ(commands[0][0], "writeconfig");
	// The second argument is the log flag, which stays false.
	EXPECT_EQ(commands[0][1], false);
}

TEST_F(SettingsPage, TheTwoInfiniteBoxesAreDifferentSettings) {
	openAllSections();
	page().click("Basic/Infinite");
	auto writes = argsOf(takeCalls(), "setValue");
	ASSERT_EQ(writes.size(), 1u);
	// The same label in two sections writes two different variables, and each hover shows its own
	// tooltip.
	EXPECT_EQ(writes[0], nlohmann::json::parse(R"(["brantel_infinite_speed_enabled",1,"int"])"));

	page().click("Advanced/Infinite");
	writes = argsOf(takeCalls(), "setValue");
	ASSERT_EQ(writes.size(), 1u);
	EXPECT_EQ(writes[0], nlohmann::json::parse(R"(["brantel_infinite_base_speed_limit_enabled",1,"int"])"));

	page().hover("Basic/Infinite");
	EXPECT_NE(text().find("At the speed of light, without limits!"), std::string::npos);
	page().hover("Advanced/Infinite");
	EXPECT_NE(text().find("Because in a split second, it's gone"), std::string::npos);
	// The first tooltip is gone once the hover moves to the second box.
	EXPECT_EQ(text().find("At the speed of light"), std::string::npos);
}

struct TooltipCase {
	const char* item;
	const char* tooltip;
};

TEST_F(SettingsPage, ValueTooltipsShowTheSettingsValue) {
	const TooltipCase cases[] = {
		{"Basic/Max speed", "Max speed: 82.799995 km/h"},
		{"Advanced/Base speed limit", "Base speed limit: 64.799995 km/h"},
		{"Misc/Auto acceleration", "Auto acceleration: 0.000000 km/h"},
		{"Basic/Boost acceleration", "Boost acceleration: 1.00"},
		{"Advanced/Max angular speed", "Max angular speed: 5.5"},
		{"Misc/Car scale", "Car scale: 1.000"},
		{"Basic/Gravity", "Gravity: 650"},
		{"Misc/Speedometer GUI scale", "Speedometer GUI scale: 1.0"},
		{"Enable plugin", "Toggle ON/OFF the plugin"},
	};
	openAllSections();
	for (const TooltipCase& c : cases) {
		SCOPED_TRACE(c.item);
		page().hover(c.item);
		const std::string shown = text();
		// The log ends with the tooltip, the last thing drawn.
		ASSERT_GE(shown.size(), std::string(c.tooltip).size() + 1);
		// Compares the end of the log, trailing newline included; for example, hovering
		// Basic/Gravity must end the text with "Gravity: 650\n".
		EXPECT_EQ(shown.substr(shown.size() - std::string(c.tooltip).size() - 1), std::string(c.tooltip) + "\n");
	}
}

TEST_F(SettingsPage, CollapsedSectionsShowOnlyTheCheckboxAndHeaders) {
	frame();
	// Before anything is opened, the text has four lines: the checkbox and one folded header per
	// section.
	EXPECT_EQ(text(), "[ ] Enable plugin\n> Basic\n> Advanced\n> Misc\n");
	openAllSections();
	// Folding all three sections brings the text back to exactly the same four lines.
	page().setOpen("Advanced", false);
	page().setOpen("Basic", false);
	page().setOpen("Misc", false);
	EXPECT_EQ(text(), "[ ] Enable plugin\n> Basic\n> Advanced\n> Misc\n");
}

TEST_F(SettingsPage, EveryRowIsDrawnWhetherThePluginIsOnOrOff) {
	openAllSections();
	const std::string off = text();
	page().click("Enable plugin");
	frame();
	std::string on = text();
	const std::string box = "[x] Enable plugin";
	// With the plug-in on, only the checkbox line may differ; once it is swapped back, the whole
	// text must equal the one drawn with the plug-in off.
	ASSERT_EQ(on.rfind(box, 0), 0u);
	on.replace(0, box.size(), "[ ] Enable plugin");
	EXPECT_EQ(on, off);
}

TEST_F(SettingsPage, BallButtonCountsOnlyOfflineGamesAndRemovesEvenWithThePluginOff) {
	openAllSections();
	// Outside a freeplay game the button counts no balls.
	EXPECT_NE(text().find("[ Destroy all balls (current number of balls: 0) ]"), std::string::npos);

	host.setPlace(sim::Place::Freeplay);
	host.spawnBall();
	frame();
	// In freeplay after one ball is spawned, the button counts two balls.
	ASSERT_NE(text().find("[ Destroy all balls (current number of balls: 2) ]"), std::string::npos) << text();
	takeCalls();
	page().click("Misc/Destroy all balls (current number of balls: 2)");
	// The press only schedules the removal; DestroyBalls is called on the next tick, and the arena
	// is then empty.
	EXPECT_EQ(argsOf(takeCalls(), "DestroyBalls").size(), 0u) << "the page itself removes nothing";
	tick();
	EXPECT_EQ(argsOf(takeCalls(), "DestroyBalls").size(), 1u);
	EXPECT_EQ(host.withWorld([](auto& arena) { return arena.balls().size(); }), 0u);

	host.setPlace(sim::Place::Online);
	frame();
	// Online the button shows 0 whatever the arena holds.
	EXPECT_NE(text().find("(current number of balls: 0)"), std::string::npos);
	takeCalls();
	page().click("Misc/Destroy all balls (current number of balls: 0)");
	// Even there the press still schedules one Execute, and the tick then destroys nothing.
	EXPECT_EQ(argsOf(takeCalls(), "Execute").size(), 1u) << "pressed, it still schedules the removal";
	tick();
	EXPECT_EQ(argsOf(takeCalls(), "DestroyBalls").size(), 0u);
}

TEST_F(SettingsPage, PathsNotDrawnFailAndChangeNothing) {
	takeCalls();
	// "Basic" is collapsed, so its rows are not drawn.
	EXPECT_THROW(page().click("Basic/1/Reset"), sim::ui::PageActionFailed);
	EXPECT_THROW(page().hover("Basic/Max speed"), sim::ui::PageActionFailed);
	// A section name that does not exist fails just like a row that is not drawn.
	EXPECT_THROW(page().setOpen("Basics", true), sim::ui::PageActionFailed);
	// The failed actions made no write, and the next frame draws the same four folded lines.
	EXPECT_TRUE(argsOf(takeCalls(), "setValue").empty());
	frame();
	EXPECT_EQ(text(), "[ ] Enable plugin\n> Basic\n> Advanced\n> Misc\n");
}

TEST_F(SettingsPage, VerticalSlidersAreRefusedBeforeAnyClick) {
	openAllSections();
	takeCalls();
	// The "##v" slider is refused before any input reaches it, so no setValue is recorded.
	EXPECT_THROW(page().input("Misc/0/##v", "100"), sim::ui::PageActionFailed);
	EXPECT_TRUE(argsOf(takeCalls(), "setValue").empty());
}

} // namespace
