// Console lines on keys: bind, unbind, binds, kept in cfg/binds.cfg and run at
// start; a key going down runs its line on the game thread; toggle.
#include <unistd.h>

#include <thread>

#include "tests/support/HostFixture.h"
#include "sim/console/Binds.h"

namespace {

// The plugin is loaded so that the brantel_ variables exist, and the console output made so far is
// taken away so that later reads see only what the test does.
class Binds : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		ASSERT_TRUE(host.loadPlugin("brantel"));
		host.takeConsoleOutput();
	}
	// Looks the variable up and returns its current value as text, the form the checks and toggle
	// compare against.
	std::string value(const std::string& name) { return host.variables().value(*host.variables().find(name)); }
	// A key down in a script: held, then its bind.
	bool press(const std::string& key) { return host.binds().press(key); }
	// A start on the same root, as a new process makes it.
	void restart() {
		// reset on the same root keeps every file the test wrote; plugins.cfg makes the new start
		// load the plugin again, and startup runs the cfg files, binds.cfg among them.
		host.reset(root);
		writeFile("cfg/plugins.cfg", "plugin load brantel\n");
		host.startup();
	}
};

TEST_F(Binds, ABoundKeyRunsItsLineEachTimeItGoesDown) {
	ASSERT_TRUE(host.console("bind F3 \"toggle brantel_plugin_enabled 1 0\""));
	EXPECT_EQ(value("brantel_plugin_enabled"), "0"); // binding runs nothing
	// Each press runs the bound toggle once, so the value goes 0, 1, 0.
	ASSERT_TRUE(press("F3"));
	EXPECT_EQ(value("brantel_plugin_enabled"), "1");
	ASSERT_TRUE(press("F3"));
	EXPECT_EQ(value("brantel_plugin_enabled"), "0");
	// A key with no bind does nothing.
	EXPECT_TRUE(press("F4"));
	EXPECT_EQ(errors(), "");
}

TEST_F(Binds, ALineOfSeveralCommandsRunsWhole) {
	// The semicolon lies inside the quotes, so it belongs to the bound line and splits it into two
	// commands only when the key runs it.
	ASSERT_TRUE(host.console("bind G \"brantel_max_speed 3000; brantel_gravity 800\""));
	ASSERT_TRUE(press("G"));
	EXPECT_EQ(value("brantel_max_speed"), "3000");
	EXPECT_EQ(value("brantel_gravity"), "800");
}

TEST_F(Binds, ARefusedLineIsReportedWithItsKey) {
	ASSERT_TRUE(host.console("bind H \"no_such_setting 1\""));
	// A press whose line is refused returns false, and the error names both the command and the
	// key.
	EXPECT_FALSE(press("H"));
	const std::string said = errors();
	EXPECT_NE(said.find("no_such_setting"), std::string::npos);
	EXPECT_NE(said.find("bound to H"), std::string::npos);
}

TEST_F(Binds, AKeyPressedOnAnotherThreadRunsWithTheNextTick) {
	// Marks this thread as the game thread; a press from any other thread is held until the next
	// tick.
	host.setGameThread();
	ASSERT_TRUE(host.console("bind F3 \"brantel_max_speed 2900\""));
	std::thread window([this] { press("F3"); });
	window.join();
	// The value is still the starting 2300 after the window thread has finished: the bound line
	// has not run yet.
	EXPECT_EQ(value("brantel_max_speed"), "2300");
	host.tick();
	EXPECT_EQ(value("brantel_max_speed"), "2900");
}

TEST_F(Binds, BindsAreWrittenOnEveryChangeAndKeptAcrossARestart) {
	// After C++ unescaping, the console reads bind XboxTypeS_Y "brantel_car_scale \"2\"", so the
	// bound line holds quotes of its own, kept escaped in the file and unescaped in lineOf.
	ASSERT_TRUE(host.console("bind F3 \"toggle brantel_plugin_enabled 1 0\"; bind XboxTypeS_Y \"brantel_car_scale \\\"2\\\"\""));
	// Binding and then unbinding Q in one line leaves no trace of Q in the file.
	ASSERT_TRUE(host.console("bind Q \"brantel_gravity 700\"; unbind Q"));
	const std::string saved = readFile("cfg/binds.cfg");
	EXPECT_NE(saved.find("bind F3 \"toggle brantel_plugin_enabled 1 0\"\n"), std::string::npos);
	EXPECT_NE(saved.find("bind XboxTypeS_Y \"brantel_car_scale \\\"2\\\"\"\n"), std::string::npos);
	EXPECT_EQ(saved.find("bind Q"), std::string::npos);

	restart();
	EXPECT_EQ(errors(), "");
	EXPECT_EQ(host.binds().lineOf("F3"), "toggle brantel_plugin_enabled 1 0");
	EXPECT_EQ(host.binds().lineOf("XboxTypeS_Y"), "brantel_car_scale \"2\"");
	EXPECT_FALSE(host.binds().lineOf("Q"));
	EXPECT_EQ(readFile("cfg/binds.cfg"), saved); // running the file does not write it again
	ASSERT_TRUE(press("XboxTypeS_Y"));
	EXPECT_EQ(value("brantel_car_scale"), "2");
}

TEST_F(Binds, TheBindsFileRunsBeforeTheSavedConfiguration) {
	// The binds file may hold any console line, not only binds. config.cfg runs after it, so its
	// 2222 wins over 1111, while gravity, which config.cfg does not set, keeps the 900 from
	// binds.cfg.
	writeFile("cfg/binds.cfg", "bind F3 \"brantel_max_speed 1\"\nbrantel_max_speed 1111\nbrantel_gravity 900\n");
	writeFile("cfg/config.cfg", "brantel_max_speed \"2222\"\n");
	restart();
	EXPECT_EQ(value("brantel_max_speed"), "2222");
	EXPECT_EQ(value("brantel_gravity"), "900");
	EXPECT_EQ(host.binds().lineOf("F3"), "brantel_max_speed 1");
}

TEST_F(Binds, ABadLineOfTheBindsFileIsReportedAndTheRestApplies) {
	writeFile("cfg/binds.cfg", "bind NoSuchKey \"x\"\nbind F5 \"brantel_gravity 700\"\n");
	restart();
	// The error names the file and its line, and the bad first line does not stop the second from
	// applying.
	EXPECT_NE(errors().find("binds.cfg:1:"), std::string::npos);
	EXPECT_EQ(host.binds().lineOf("F5"), "brantel_gravity 700");
}

TEST_F(Binds, BadInputIsRefusedAndWritesNothing) {
	// Key names are matched with their case, so f3 is no key. The fifth case reaches the console
	// as bind F3 "brantel_gravity \"1", a bound line whose inner quote is never closed. A line
	// without quotes, or missing words, gets the usage.
	const struct {
		std::string line;
		std::string said;
	} cases[] = {
		{"bind NoSuchKey \"brantel_gravity 1\"", "no key named \"NoSuchKey\""},
		{"bind f3 \"brantel_gravity 1\"", "no key named \"f3\""},
		{"bind F3 \"\"", "the line is empty"},
		{"bind F3 \"   \"", "the line is empty"},
		{"bind F3 \"brantel_gravity \\\"1\"", "cannot read"},
		{"bind F3 brantel_gravity 1", "usage: bind"},
		{"bind", "usage: bind"},
		{"unbind", "usage: unbind"},
		{"unbind NoSuchKey", "no key named"},
		{"unbind F3", "F3 has no bind"},
		{"binds F3", "usage: binds"},
	};
	for (const auto& c : cases) {
		EXPECT_FALSE(host.console(c.line)) << c.line;
		const std::string said = errors();
		EXPECT_NE(said.find(c.said), std::string::npos) << c.line << ": " << said;
	}
	// No case changed a bind, so the binds file was never created.
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "binds.cfg"));
	EXPECT_FALSE(host.binds().lineOf("F3"));
}

TEST_F(Binds, AFileThatCannotBeWrittenLeavesTheBindsAsTheyWere) {
	ASSERT_TRUE(host.console("bind F3 \"brantel_gravity 700\""));
	// A folder where the new file is written before it replaces the old one.
	std::filesystem::create_directories(root / "cfg" / ("binds.cfg.tmp." + std::to_string(getpid())) / "in the way");
	// With the temporary file blocked, neither a change to F3 nor a new F4 is kept in memory, so
	// the binds held stay in step with the file.
	EXPECT_FALSE(host.console("bind F3 \"brantel_gravity 800\""));
	EXPECT_FALSE(host.console("bind F4 \"brantel_gravity 900\""));
	EXPECT_NE(errors().find("binds not changed"), std::string::npos);
	EXPECT_EQ(host.binds().lineOf("F3"), "brantel_gravity 700");
	EXPECT_FALSE(host.binds().lineOf("F4"));
}

// The host rewrites its own bind lines; whatever else the file holds stays
// as it was, where it was.
TEST_F(Binds, RewritingTheFileKeepsEveryLineTheHostDidNotWrite) {
	const std::string handWritten = "// My binds, with notes.\r\n"
									"bind F3 \"brantel_max_speed 3000\"\r\n"
									"\n"
									"brantel_gravity 800\n"
									"# F5 is for later\n"
									"bind G \"brantel_max_speed 1\"\n"
									"bind NoSuchKey \"brantel_max_speed 2\"\n"
									"bind F3 \"brantel_max_speed 3001\"\n"
									"unbind F7\n"
									"toggle brantel_plugin_enabled 1 0";
	writeFile("cfg/binds.cfg", handWritten);
	restart();
	// The start reads the bad NoSuchKey line and reports it, and that output is taken away first.
	host.takeConsoleOutput();
	ASSERT_TRUE(host.console("bind F3 \"brantel_max_speed 3100\"; unbind G; bind H \"brantel_max_speed 3200\""));
	// F3's first line is rewritten in place with the new bound line and a plain LF; its later 3001
	// line and G's line are removed; the bad NoSuchKey line, the comments, the blank line and
	// other commands stay; the last line gains a line end, and the new H bind is added at the end.
	const std::string expected = "// My binds, with notes.\r\n"
								 "bind F3 \"brantel_max_speed 3100\"\n"
								 "\n"
								 "brantel_gravity 800\n"
								 "# F5 is for later\n"
								 "bind NoSuchKey \"brantel_max_speed 2\"\n"
								 "unbind F7\n"
								 "toggle brantel_plugin_enabled 1 0\n"
								 "bind H \"brantel_max_speed 3200\"\n";
	EXPECT_EQ(readFile("cfg/binds.cfg"), expected);
	// What the file says after a start is what the host holds now.
	restart();
	EXPECT_EQ(host.binds().lineOf("F3"), "brantel_max_speed 3100");
	EXPECT_FALSE(host.binds().lineOf("G"));
	EXPECT_EQ(host.binds().lineOf("H"), "brantel_max_speed 3200");
	// The line that is not a bind still runs on start.
	EXPECT_EQ(value("brantel_gravity"), "800");
}

TEST_F(Binds, BindsListsEveryBindAndBindKeyShowsOne) {
	ASSERT_TRUE(host.console("bind F3 \"toggle brantel_plugin_enabled 1 0\"; bind A \"brantel_gravity 700\""));
	host.takeConsoleOutput();
	// One line runs all three commands: binds lists, bind with only a key shows that key, and an
	// unbound key is reported as having none without the command failing.
	ASSERT_TRUE(host.console("binds; bind F3; bind F4"));
	std::vector<std::string> lines;
	for (const auto& m : host.takeConsoleOutput()) lines.push_back(m.text);
	// binds lists A before F3, though F3 was bound first, each as the key and its quoted line;
	// bind KEY puts " = " between them.
	const std::vector<std::string> expected = {"A \"brantel_gravity 700\"", "F3 \"toggle brantel_plugin_enabled 1 0\"",
		"F3 = \"toggle brantel_plugin_enabled 1 0\"", "F4 has no bind"};
	EXPECT_EQ(lines, expected);
}

TEST_F(Binds, ToggleSetsTheSecondValueWhenTheFirstHoldsElseTheFirst) {
	const struct {
		std::string variable;
		std::string before;
		std::string a, b;
		std::string after;
	} cases[] = {
		{"brantel_plugin_enabled", "0", "1", "0", "1"},
		{"brantel_plugin_enabled", "1", "1", "0", "0"},
		{"brantel_max_speed", "2300", "2300", "4000", "4000"},
		{"brantel_max_speed", "3100", "2300", "4000", "2300"}, // neither: the first
		{"brantel_car_scale", "1.000000", "1", "2", "2"},       // the same number written another way
		{"brantel_car_scale", "1.5", "1", "2", "1"},
		{"E", "E", "E", "R", "R"},                               // text values
		{"E", "e", "E", "R", "E"},
	};
	for (const auto& c : cases) {
		ASSERT_TRUE(host.console(c.variable + " " + sim::quoteValue(c.before)));
		ASSERT_TRUE(host.console("toggle " + c.variable + " " + sim::quoteValue(c.a) + " " + sim::quoteValue(c.b))) << errors();
		EXPECT_EQ(value(c.variable), c.after) << c.variable << " from " << c.before;
	}
}

TEST_F(Binds, ToggleRefusesWhatItCannotSet) {
	EXPECT_FALSE(host.console("toggle no_such_setting 1 0"));
	// The name is checked before the values.
	EXPECT_NE(errors().find("no variable named no_such_setting"), std::string::npos);
	EXPECT_FALSE(host.console("toggle brantel_plugin_enabled 1"));
	EXPECT_NE(errors().find("usage: toggle NAME A B"), std::string::npos);
	// A value the setting does not take: the old one stays.
	EXPECT_FALSE(host.console("toggle brantel_max_speed fast slow"));
	EXPECT_NE(errors().find("not a finite number"), std::string::npos);
	// 2300 is the value from before the refused toggle, so neither fast nor slow was set.
	EXPECT_EQ(value("brantel_max_speed"), "2300");
}

} // namespace
