// The host's console window: completion of searchable setting names, the
// history, and lines handed to the game thread rather than run at once.
#include <algorithm>
#include <string_view>

#include "tests/support/PluginFixture.h"
#include "sim/app/ScriptCommands.h"
#include "sim/ui/ConsoleWindow.h"
#include "sim/workbench/Ghost.h"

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

TEST_F(ConsoleWindowTest, EachLineIsEchoedAndSimLinesRunWithTheNextTick) {
	sim::ui::ConsoleWindow window(host);
	sim::workbench::ShownGhost ghost;
	window.setCommandRunner(sim::app::interactiveCommands(host, ghost));
	host.setPlace(sim::Place::Freeplay);
	host.takeConsoleOutput();
	window.submit("sim_car add 500 300 17");
	window.submit("sim_ball_set velocity 0 -800 0");
	window.submit("sim_tick 5");
	window.submit("sim_car remove 77");
	host.withWorld([&](auto& arena) {
		EXPECT_TRUE(arena.cars().empty()); // not before the tick
	});
	host.tick();
	std::vector<std::string> lines;
	for (const auto& m : host.takeConsoleOutput()) lines.push_back((m.error ? "! " : "") + m.text);
	const std::vector<std::string> expected = {"> sim_car add 500 300 17", "> sim_ball_set velocity 0 -800 0", "> sim_tick 5",
		"> sim_car remove 77", "1",
		"! sim_tick works in scripts only (brantel-sim --headless --script FILE)",
		"! sim_car remove: there is no car 77"};
	EXPECT_EQ(lines, expected);
	host.withWorld([&](auto& arena) {
		ASSERT_EQ(arena.cars().size(), 1u);
		EXPECT_FLOAT_EQ(arena.cars().front().location.x, 500.0f);
		EXPECT_LT(arena.balls().front().velocity.y, -700.0f);
		EXPECT_EQ(host.tickCount(), 1); // sim_tick did not tick
	});
}

// The console's help lists what the console runs: a command for scripts only
// is neither listed nor described as if it ran there.
TEST_F(ConsoleWindowTest, HelpListsOnlyWhatTheConsoleRuns) {
	sim::ui::ConsoleWindow window(host);
	sim::workbench::ShownGhost ghost;
	window.setCommandRunner(sim::app::interactiveCommands(host, ghost));
	host.takeConsoleOutput();
	window.submit("sim_help");
	window.submit("sim_help sim_car_set");
	window.submit("sim_help sim_tick");
	window.submit("sim_help sim_nothing");
	host.tick();
	std::vector<std::string> lines;
	for (const auto& m : host.takeConsoleOutput()) lines.push_back((m.error ? "! " : "") + m.text);
	const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
	EXPECT_TRUE(has("sim_car_set [ID] velocity X Y Z | angular_velocity X Y Z | rotation PITCH YAW ROLL | location X Y Z | "
					"ground 0|1 | boost N | body NAME"));
	EXPECT_TRUE(has("sim_replay FILE.csv | stop"));
	EXPECT_TRUE(has("sim_help [COMMAND]"));
	// In the console's words: what else it takes first, the expectations
	// without the call checks only tests use, nothing that points elsewhere.
	const auto first = [&](std::string_view start) {
		return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
	};
	EXPECT_LT(first("The console runs any console line"), first("sim_game "));
	EXPECT_TRUE(has("sim_expect SUBJECT [OP] VALUE [TOLERANCE] | var NAME [OP] VALUE"));
	for (const std::string& line : lines) {
		EXPECT_EQ(line.find("nocall"), std::string::npos) << line;
		EXPECT_EQ(line.find("see \""), std::string::npos) << line;
	}
	EXPECT_FALSE(has("sim_tick [N]"));
	EXPECT_FALSE(has("sim_frame [N]"));
	EXPECT_TRUE(has("! sim_help: no command named \"sim_tick\" on the console (it works in scripts)"));
	EXPECT_TRUE(has("! sim_help: no command named \"sim_nothing\""));
	// Asked by name, the row is given once more, after the whole list.
	EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("sim_car_set ", 0) == 0; }), 2);
}

TEST_F(ConsoleWindowTest, WithoutARunnerSimLinesGoToTheHostConsole) {
	sim::ui::ConsoleWindow window(host);
	host.takeConsoleOutput();
	window.submit("sim_status");
	host.tick();
	const auto printed = host.takeConsoleOutput();
	ASSERT_EQ(printed.size(), 2u);
	EXPECT_EQ(printed[0].text, "> sim_status");
	EXPECT_TRUE(printed[1].error);
}

} // namespace
