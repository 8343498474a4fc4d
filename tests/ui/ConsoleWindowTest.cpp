// The host's console window: completion of searchable setting names, the
// history, and lines handed to the game thread rather than run at once.
#include "PluginFixture.h"
#include "sim/ui/ConsoleWindow.h"

namespace {

using ConsoleWindowTest = PluginFixture;

TEST_F(ConsoleWindowTest, CompletesOnlySearchableSettingNames) {
	sim::ui::ConsoleWindow window(host);
	// The key settings are the searchable ones; brantel_ settings are not offered.
	EXPECT_EQ(window.complete("Xbox"), "XboxTypeS_DPad_");
	EXPECT_EQ(window.complete("XboxTypeS_DPad_U"), "XboxTypeS_DPad_Up ");
	EXPECT_EQ(window.complete("brantel_max_sp"), "brantel_max_sp");
	EXPECT_EQ(window.complete("Q \"x\"; E"), "Q \"x\"; E ");
	const auto printed = host.takeConsoleOutput();
	ASSERT_FALSE(printed.empty());
	EXPECT_EQ(printed.back().text, "XboxTypeS_DPad_Down  XboxTypeS_DPad_Up"); // the candidates of the first call
}

TEST_F(ConsoleWindowTest, HistoryStepsBackAndForwardWithoutRepeats) {
	sim::ui::ConsoleWindow window(host);
	window.submit("brantel_max_speed 3000");
	window.submit("brantel_max_speed 3000");
	window.submit("brantel_gravity 700");
	EXPECT_EQ(window.historyStep(true), "brantel_gravity 700");
	EXPECT_EQ(window.historyStep(true), "brantel_max_speed 3000");
	EXPECT_EQ(window.historyStep(true), "brantel_max_speed 3000"); // the oldest stays
	EXPECT_EQ(window.historyStep(false), "brantel_gravity 700");
	EXPECT_EQ(window.historyStep(false), ""); // back at the new line
}

TEST_F(ConsoleWindowTest, EnteredLinesRunOnTheNextTick) {
	sim::ui::ConsoleWindow window(host);
	window.submit("brantel_max_speed 3100");
	auto value = [&] { return host.variables().value(*host.variables().find("brantel_max_speed")); };
	EXPECT_EQ(value(), "2300");
	host.tick();
	EXPECT_EQ(value(), "3100");
}

} // namespace
