#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "tests/support/HostFixture.h"

namespace {

using Configuration = HostFixture;

TEST_F(Configuration, WriteconfigSavesPluginVariablesAndARestartBringsThemBack) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	ASSERT_TRUE(host.console("brantel_max_speed 5000; brantel_gravity 800; E \"R\""));
	ASSERT_TRUE(host.console("writeconfig"));
	const std::string saved = readFile("cfg/config.cfg");
	EXPECT_NE(saved.find("brantel_max_speed \"5000\"\n"), std::string::npos);
	EXPECT_NE(saved.find("brantel_gravity \"800\"\n"), std::string::npos);
	EXPECT_NE(saved.find("E \"R\"\n"), std::string::npos);
	EXPECT_EQ(saved.find("sv_soccar_gravity"), std::string::npos); // the game's own rules are not saved

	// A restart: the plug-in's handlers see the saved values again.
	host.reset(root);
	writeFile("cfg/plugins.cfg", "plugin load brantel\n");
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	host.startup();
	ASSERT_TRUE(host.console("brantel_plugin_enabled 1"));
	takeCalls();
	host.tick();
	std::set<std::string> sent;
	for (const auto& args : argsOf(takeCalls(), "executeCommand")) sent.insert(args[0]);
	EXPECT_TRUE(sent.count("sv_freeplay_maxspeed 5000"));
	EXPECT_TRUE(sent.count("sv_soccar_gravity -800"));
	EXPECT_FALSE(sent.count("sv_freeplay_maxspeed 2300"));
}

TEST_F(Configuration, LoadingLaterAppliesSavedValuesThroughTheHandlers) {
	writeFile("cfg/config.cfg", "brantel_max_speed \"4100\"\nbrantel_plugin_enabled \"1\"\n");
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	ASSERT_TRUE(host.console("plugin load brantel"));
	host.tick();
	const auto commands = argsOf(takeCalls(), "executeCommand");
	ASSERT_FALSE(commands.empty());
	EXPECT_EQ(commands[0][0], "sv_freeplay_maxspeed 4100");
}

TEST_F(Configuration, BadLinesAreReportedWithTheirNumberAndTheRestApplies) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	std::string config = "brantel_max_speed \"3000\"\n"
						 "brantel_gravity \"not a number\"\n"
						 "no_such_variable 1\n"
						 "brantel_base_speed_limit \"nan\"\n"
						 "brantel_torque_addition \"unclosed\n"
						 "brantel_car_scale \"1e300\"\n";
	config += "brantel_dynamic_gravity_multiplier " + std::string(1 << 20, '7') + "\n";
	const char withNul[] = "brantel_speedgui_scale \"2\0\"\n";
	config += std::string(withNul, sizeof withNul - 1);
	config += "brantel_speedgui_vertical \"40\"\n";
	writeFile("cfg/config.cfg", config);
	host.takeConsoleOutput();
	EXPECT_FALSE(host.execFile(root / "cfg" / "config.cfg"));
	const auto messages = host.takeConsoleOutput();
	EXPECT_EQ(messages.size(), 7u); // one for each bad line
	std::string reported;
	for (const auto& m : messages) reported += m.text + "\n";
	for (int line : {2, 3, 4, 5, 6, 7, 8}) EXPECT_NE(reported.find("config.cfg:" + std::to_string(line) + ":"), std::string::npos) << line;
	EXPECT_EQ(reported.find("config.cfg:1:"), std::string::npos);
	EXPECT_EQ(reported.find("config.cfg:9:"), std::string::npos);
	EXPECT_LT(reported.size(), 4000u); // a 1 MB line is not echoed whole
	auto value = [&](const char* name) { return host.variables().value(*host.variables().find(name)); };
	EXPECT_EQ(value("brantel_max_speed"), "3000");
	EXPECT_EQ(value("brantel_gravity"), "650");
	EXPECT_EQ(value("brantel_speedgui_vertical"), "40");
	EXPECT_EQ(value("brantel_car_scale"), "1.000000");
}

TEST_F(Configuration, ConsoleLinesGetOneClearMessageAndChangeNothing) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	takeCalls();
	struct Case {
		const char* line;
		const char* mentions;
	} cases[] = {{"brantel_nope 1", "brantel_nope"}, {"brantel_max_speed abc", "abc"}, {"brantel_max_speed 1 2", "one value"},
		{"brantel_max_speed \"5", "quote"}, {"plugin load ../../etc/x", "not a plug-in name"}, {"plugin load missing", "missing"},
		{"writeconfig now please", "writeconfig takes no arguments"}, {"exec a.cfg b.cfg", "one file name"}};
	for (const auto& c : cases) {
		host.takeConsoleOutput();
		EXPECT_FALSE(host.console(c.line)) << c.line;
		const auto messages = host.takeConsoleOutput();
		ASSERT_EQ(messages.size(), 1u) << c.line;
		EXPECT_TRUE(messages[0].error);
		EXPECT_NE(messages[0].text.find(c.mentions), std::string::npos) << messages[0].text;
	}
	EXPECT_EQ(host.variables().value(*host.variables().find("brantel_max_speed")), "2300");
	EXPECT_TRUE(takeCalls().empty()); // no handler ran
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "config.cfg"));
}

// A number brought into its variable's range is told on the console, as
// what was typed and what was set; it is no error.
TEST_F(Configuration, AClampedValueIsToldAndToWhat) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	// On, so that the only line told is the range's (off, each set also says
	// that it waits for the plug-in).
	ASSERT_TRUE(host.console("brantel_plugin_enabled 1"));
	const struct {
		const char* line;
		const char* told; // nothing when the value was in range
		const char* variable;
		const char* value;
	} cases[] = {
		{"brantel_max_speed -5", "brantel_max_speed: -5 is below its minimum; set to 1", "brantel_max_speed", "1"},
		{"brantel_max_speed \" -5 \"", "brantel_max_speed: -5 is below its minimum; set to 1", "brantel_max_speed", "1"},
		{"brantel_plugin_enabled 7", "brantel_plugin_enabled: 7 is above its maximum; set to 1", "brantel_plugin_enabled",
			"1"},
		{"brantel_car_scale 0.0001", "brantel_car_scale: 0.0001 is below its minimum; set to 0.001000",
			"brantel_car_scale", "0.001000"},
		{"toggle brantel_max_speed 0 5", "brantel_max_speed: 0 is below its minimum; set to 1", "brantel_max_speed", "1"},
		{"brantel_max_speed 1", nullptr, "brantel_max_speed", "1"},
		{"brantel_max_speed 2300", nullptr, "brantel_max_speed", "2300"},
	};
	for (const auto& c : cases) {
		host.takeConsoleOutput();
		ASSERT_TRUE(host.console(c.line)) << c.line;
		const auto messages = host.takeConsoleOutput();
		if (c.told) {
			ASSERT_EQ(messages.size(), 1u) << c.line;
			EXPECT_FALSE(messages[0].error);
			EXPECT_EQ(messages[0].text, c.told);
		} else {
			EXPECT_TRUE(messages.empty()) << c.line << ": " << messages[0].text;
		}
		EXPECT_EQ(host.variables().value(*host.variables().find(c.variable)), c.value) << c.line;
	}
}

// Saved lines stay as they were unless the user changes their variable in
// this run: whether the plug-in is here, failed to load, comes later or goes.
TEST_F(Configuration, WriteconfigKeepsEverySavedValueNobodyChanged) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	ASSERT_TRUE(host.console("brantel_max_speed 5000; brantel_gravity 800; E \"R\""));
	ASSERT_TRUE(host.writeConfig());
	const std::string saved = "// tuned by hand\n" + readFile("cfg/config.cfg") + "other_plugin_speed \"7\"\n";
	ASSERT_GT(saved.size(), 1000u);
	writeFile("plugins/broken.so", "not a library");
	struct Case {
		const char* name;
		const char* plugins;
		const char* then;
		bool loaded;
	} cases[] = {
		{"the plug-in is not loaded", "", "writeconfig", false},
		{"the plug-in failed to load", "plugin load broken\n", "writeconfig", false},
		{"written at start right after loading", "plugin load brantel\nwriteconfig\n", "", true},
		{"loaded later", "", "plugin load brantel; writeconfig", true},
		{"unloaded before writing", "plugin load brantel\n", "plugin unload brantel; writeconfig", true},
		{"loaded twice", "plugin load brantel\n", "plugin unload brantel; plugin load brantel; writeconfig; writeconfig", true},
	};
	for (const auto& c : cases) {
		host.reset(root);
		writeFile("cfg/plugins.cfg", c.plugins);
		writeFile("cfg/config.cfg", saved);
		host.startup();
		if (*c.then) host.console(c.then);
		EXPECT_EQ(readFile("cfg/config.cfg"), saved) << c.name;
		if (c.loaded) {
			// A variable registered after the configuration ran still gets its saved value.
			EXPECT_EQ(host.variables().value(*host.variables().find("brantel_max_speed")), "5000") << c.name;
			EXPECT_EQ(host.variables().value(*host.variables().find("E")), "R") << c.name;
		}
	}

	// A value the user changes replaces its own line, where it stood, and no other.
	host.reset(root);
	writeFile("cfg/plugins.cfg", "plugin load brantel\n");
	writeFile("cfg/config.cfg", saved + "brantel_max_speed \"5100\"\n");
	host.startup();
	ASSERT_TRUE(host.console("brantel_gravity 900; writeconfig"));
	std::string expected = saved;
	for (const auto& [from, to] : {std::pair{"brantel_gravity \"800\"\n", "brantel_gravity \"900\"\n"},
			 std::pair{"brantel_max_speed \"5000\"\n", "brantel_max_speed \"5100\"\n"}})
		expected.replace(expected.find(from), std::string(from).size(), to);
	// The value in effect stands where the variable's first line stood; the later line is gone.
	EXPECT_EQ(readFile("cfg/config.cfg"), expected);
	ASSERT_TRUE(host.console("brantel_max_speed 5200; writeconfig"));
	const std::string after = readFile("cfg/config.cfg");
	EXPECT_NE(after.find("brantel_max_speed \"5200\"\n"), std::string::npos);
	EXPECT_EQ(after.find("5100"), std::string::npos) << "a second line would bring the old value back";
}

// Temporary files of writes killed midway are removed at the next start;
// those of a process still running are not.
TEST_F(Configuration, AStartRemovesTheTemporaryFilesOfKilledWrites) {
	const pid_t gone = fork();
	ASSERT_GE(gone, 0);
	if (gone == 0) _exit(0);
	waitpid(gone, nullptr, 0);
	const std::string stale = "cfg/config.cfg.tmp." + std::to_string(gone);
	const std::string running = "cfg/config.cfg.tmp." + std::to_string(getppid());
	const std::string notOne = "cfg/config.cfg.tmp.12x";
	const std::string otherFile = "cfg/other.cfg.tmp." + std::to_string(gone);
	for (const auto& f : {stale, running, notOne, otherFile}) writeFile(f, "half a config");
	host.startup();
	EXPECT_FALSE(std::filesystem::exists(root / stale));
	for (const auto& f : {running, notOne, otherFile}) EXPECT_TRUE(std::filesystem::exists(root / f)) << f;
}

TEST_F(Configuration, GameRulesFollowTheirVariables) {
	ASSERT_TRUE(host.console("sv_freeplay_maxspeed inf; sv_soccar_gravity -900; sv_soccar_boostmodifier 1.5"));
	EXPECT_TRUE(std::isinf(host.rules().maxSpeed));
	EXPECT_EQ(host.rules().gravity, -900.0f);
	EXPECT_EQ(host.rules().boostModifier, 1.5f);
	EXPECT_TRUE(host.console("sv_soccar_gravity nope")); // the variable takes text; the game refuses it
	EXPECT_EQ(host.rules().gravity, -900.0f);
	EXPECT_EQ(host.variables().value(*host.variables().find("sv_soccar_gravity")), "-900");
	EXPECT_NE(errors().find("not a number"), std::string::npos);
}

// The configuration is replaced as a whole: a process killed while writing
// leaves either the old file or the new one.
TEST_F(Configuration, KilledWhileWritingLeavesAWholeFile) {
	ASSERT_TRUE(host.loadPlugin("brantel"));
	ASSERT_TRUE(host.console("brantel_max_speed 1111"));
	ASSERT_TRUE(host.writeConfig());
	const std::string oldText = readFile("cfg/config.cfg");
	ASSERT_TRUE(host.console("brantel_max_speed 2222"));
	const std::string newText = host.variables().configText();
	for (int attempt = 0; attempt < 200; ++attempt) {
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			for (;;) host.writeConfig();
		}
		usleep(static_cast<useconds_t>(200 + (attempt * 37) % 900));
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);
		const std::string now = readFile("cfg/config.cfg");
		ASSERT_TRUE(now == oldText || now == newText) << "attempt " << attempt << " left:\n" << now.substr(0, 200);
	}
	// What the killed writes left behind goes at the next start.
	host.reset(root);
	host.startup();
	for (const auto& entry : std::filesystem::directory_iterator(root / "cfg"))
		EXPECT_EQ(entry.path().filename().string().find("config.cfg.tmp."), std::string::npos) << entry.path();
}

} // namespace
