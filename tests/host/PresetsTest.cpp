// Named sets of settings in cfg/presets: saved from the loaded plug-ins'
// current values, loaded back through the change handlers, listed, deleted,
// and the built-in defaults; a bad name touches no file.
#include <map>
#include <set>

#include "tests/support/HostFixture.h"
#include "sim/console/ConsoleLine.h"
#include "sim/console/Presets.h"

namespace {

// Every test starts with brantel loaded and the console output drained, so printed() sees only the
// test's own messages.
class Presets : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		ASSERT_TRUE(host.loadPlugin("brantel"));
		host.takeConsoleOutput();
	}
	// Dereferences find without checking, so it may only be called with names that exist.
	std::string value(const std::string& name) { return host.variables().value(*host.variables().find(name)); }
	// Drains the console output and keeps the lines that are not errors; a bare call, as in the
	// list test, discards earlier output.
	std::vector<std::string> printed() {
		std::vector<std::string> lines;
		for (const auto& m : host.takeConsoleOutput())
			if (!m.error) lines.push_back(m.text);
		return lines;
	}
	// Every file under the root with its contents, to see that nothing changed.
	std::map<std::string, std::string> files() {
		std::map<std::string, std::string> all;
		// Maps every path under root to its contents or "<dir>". Comparing two snapshots catches
		// any file or folder created, removed or changed.
		for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
			all[entry.path().string()] = entry.is_regular_file() ? readFile(std::filesystem::relative(entry.path(), root)) : "<dir>";
		return all;
	}
};

TEST_F(Presets, SaveWritesEverySavedSettingOfTheLoadedPluginsAndLoadBringsThemBack) {
	// Semicolons split one console line into three commands; E is given quoted.
	ASSERT_TRUE(host.console("brantel_max_speed 5000; brantel_car_scale 1.5; E \"R\""));
	ASSERT_TRUE(host.console("preset_save fast"));
	const std::string saved = readFile("cfg/presets/fast.cfg");
	// Each saved line is NAME "VALUE" plus a newline, with the value quoted even when it is a
	// number.
	EXPECT_NE(saved.find("brantel_max_speed \"5000\"\n"), std::string::npos);
	EXPECT_NE(saved.find("brantel_car_scale \"1.5\"\n"), std::string::npos);
	EXPECT_NE(saved.find("E \"R\"\n"), std::string::npos);
	EXPECT_EQ(saved.find("sv_"), std::string::npos); // the game's own rules are no plug-in setting

	// One NAME "VALUE" line per saved setting of the plug-in, each a setting that exists.
	std::set<std::string> names;
	std::size_t start = 0;
	// Each pass takes the text from start up to the next newline, then moves start past it; text
	// after the last newline is never visited.
	for (std::size_t end; (end = saved.find('\n', start)) != std::string::npos; start = end + 1) {
		// Each line goes through the console's own parser, so it passes only if the console would
		// read it back as exactly one two-word command.
		const auto parsed = sim::parseConsoleLine(std::string_view(saved).substr(start, end - start));
		ASSERT_FALSE(parsed.error);
		ASSERT_EQ(parsed.commands.size(), 1u);
		ASSERT_EQ(parsed.commands[0].size(), 2u);
		const auto* variable = host.variables().find(parsed.commands[0][0]);
		ASSERT_NE(variable, nullptr) << parsed.commands[0][0];
		EXPECT_TRUE(variable->saveToConfig);
		names.insert(parsed.commands[0][0]);
	}
	// Every parsed name is a saveToConfig variable. So the set being as large as the count of such
	// variables proves each one was written, and the lower bound shows the plug-in's settings were
	// present.
	std::size_t savedSettings = 0;
	for (const auto& name : host.variables().names()) savedSettings += host.variables().find(name)->saveToConfig ? 1 : 0;
	EXPECT_EQ(names.size(), savedSettings);
	EXPECT_GE(names.size(), 37u);

	// Changes the three values, so the load below must bring back each saved one.
	ASSERT_TRUE(host.console("brantel_max_speed 100; brantel_car_scale 3; E \"T\""));
	ASSERT_TRUE(host.console("preset_load fast")) << errors();
	EXPECT_EQ(value("brantel_max_speed"), "5000");
	EXPECT_EQ(value("brantel_car_scale"), "1.5");
	EXPECT_EQ(value("E"), "R");
	// Loading saves the configuration, so the next start has the preset.
	EXPECT_NE(readFile("cfg/config.cfg").find("brantel_max_speed \"5000\"\n"), std::string::npos);
}

TEST_F(Presets, SavingOverAPresetKeepsWhatItIsFor) {
	std::filesystem::create_directories(root / "cfg" / "presets");
	// The existing preset starts with a blank line and two comment lines.
	writeFile("cfg/presets/street.cfg", "\n// A grippy street car.\n// More notes.\nbrantel_max_speed \"2000\"\n");
	ASSERT_TRUE(host.console("brantel_max_speed 2100; preset_save street; preset_save fresh")) << errors();
	const std::string saved = readFile("cfg/presets/street.cfg");
	// After saving over it, the file starts with the first comment line directly followed by the
	// first setting. The blank line and the second comment are dropped, and only the first comment
	// survives as the description.
	EXPECT_EQ(saved.rfind("// A grippy street car.\nE \"E\"\n", 0), 0u) << saved.substr(0, 200);
	EXPECT_NE(saved.find("brantel_max_speed \"2100\"\n"), std::string::npos);
	EXPECT_EQ(sim::presetDescription(host.root(), "street"), "A grippy street car.");
	// A preset saved new has no comment line, so its first line is a setting and its description
	// is empty.
	EXPECT_EQ(readFile("cfg/presets/fresh.cfg").rfind("E \"E\"\n", 0), 0u);
	EXPECT_EQ(sim::presetDescription(host.root(), "fresh"), "");
}

// After a load, lastSetByHand names the preset rather than the last value the preset set. Each
// load raises its count.
TEST_F(Presets, ALoadIsToldByItsNameNotByTheLastValueItSet) {
	std::filesystem::create_directories(root / "cfg" / "presets");
	writeFile("cfg/presets/street.cfg", "brantel_max_speed \"2000\"\nbrantel_gravity \"700\"\n");
	const auto before = host.variables().lastSetByHand().count;
	ASSERT_TRUE(host.console("preset_load street")) << errors();
	EXPECT_EQ(host.variables().lastSetByHand().text, "preset street loaded");
	EXPECT_GT(host.variables().lastSetByHand().count, before);
	ASSERT_TRUE(host.console("preset_load defaults")) << errors();
	EXPECT_EQ(host.variables().lastSetByHand().text, "preset defaults loaded");
	ASSERT_TRUE(host.console("brantel_gravity 800"));
	// A direct set afterwards is recorded as its own console line again.
	EXPECT_EQ(host.variables().lastSetByHand().text, "brantel_gravity 800");
}

TEST_F(Presets, SaveTakesWhatThePresetIsForAsOneLine) {
	// The description is one quoted argument, so its semicolon does not split the command. The \n
	// escape becomes a single space and the trailing space is dropped, giving "Holds the road;
	// brakes late".
	ASSERT_TRUE(host.console("preset_save grip \"Holds the road;\\nbrakes late \"")) << errors();
	EXPECT_EQ(sim::presetDescription(host.root(), "grip"), "Holds the road; brakes late");
	EXPECT_EQ(readFile("cfg/presets/grip.cfg").rfind("// Holds the road; brakes late\n", 0), 0u);
	// Without one, saving over keeps it; a new one replaces it.
	ASSERT_TRUE(host.console("preset_save grip")) << errors();
	EXPECT_EQ(sim::presetDescription(host.root(), "grip"), "Holds the road; brakes late");
	ASSERT_TRUE(host.console("preset_save grip \"Loose\"")) << errors();
	EXPECT_EQ(sim::presetDescription(host.root(), "grip"), "Loose");
	// Too long, or more words than a description: refused, the file as it was.
	const auto before = files();
	// 201 characters is one over the 200 that a description may hold.
	EXPECT_FALSE(host.console("preset_save grip \"" + std::string(201, 'x') + "\""));
	EXPECT_NE(errors().find("at most 200"), std::string::npos);
	// Two unquoted words are more arguments than preset_save takes.
	EXPECT_FALSE(host.console("preset_save grip two words"));
	EXPECT_EQ(files(), before);
}

TEST_F(Presets, LoadReachesThePluginThroughItsHandlers) {
	std::filesystem::create_directories(root / "cfg" / "presets");
	writeFile("cfg/presets/rules.cfg", "// A test preset.\nbrantel_plugin_enabled \"1\"\nbrantel_max_speed \"4100\"\n");
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	takeCalls();
	// Only the executeCommand calls after the load and one tick are checked, since takeCalls just
	// before discarded earlier ones. Loading max speed 4100 must reach the game as
	// sv_freeplay_maxspeed 4100 through the plug-in.
	ASSERT_TRUE(host.console("preset_load rules")) << errors();
	host.tick();
	std::set<std::string> sent;
	for (const auto& args : argsOf(takeCalls(), "executeCommand")) sent.insert(args[0]);
	EXPECT_TRUE(sent.count("sv_freeplay_maxspeed 4100"));
}

TEST_F(Presets, ABadLineIsReportedWithItsNumberAndTheRestIsAppliedAndSaved) {
	std::filesystem::create_directories(root / "cfg" / "presets");
	writeFile("cfg/presets/half.cfg", "brantel_max_speed \"3100\"\nbrantel_gravity \"heavy\"\nbrantel_torque_addition \"40\"\n");
	EXPECT_FALSE(host.console("preset_load half"));
	EXPECT_NE(errors().find("half.cfg:2:"), std::string::npos);
	EXPECT_EQ(value("brantel_max_speed"), "3100");
	EXPECT_EQ(value("brantel_torque_addition"), "40");
	EXPECT_EQ(value("brantel_gravity"), "650");
	EXPECT_NE(readFile("cfg/config.cfg").find("brantel_torque_addition \"40\""), std::string::npos);
}

TEST_F(Presets, AMissingPresetIsNamedAndNothingIsWritten) {
	const auto before = files();
	EXPECT_FALSE(host.console("preset_load nosuch"));
	EXPECT_NE(errors().find("nosuch"), std::string::npos);
	// A missing preset must not even rewrite config.cfg.
	EXPECT_EQ(files(), before);
}

TEST_F(Presets, ListShowsTheSavedPresetsSortedAndTheBuiltInOne) {
	ASSERT_TRUE(host.console("preset_save zeta; preset_save Alpha-1; preset_save mid_2"));
	// Files that are not presets are not listed.
	writeFile("cfg/presets/notes.txt", "x");
	writeFile("cfg/presets/two words.cfg", "x");
	std::filesystem::create_directories(root / "cfg" / "presets" / "folder.cfg");
	printed();
	ASSERT_TRUE(host.console("preset_list"));
	// The saved names come in this order, with the built-in entry last.
	const std::vector<std::string> expected = {"Alpha-1", "mid_2", "zeta", "defaults (built in: every setting at its default)"};
	EXPECT_EQ(printed(), expected);
}

TEST_F(Presets, TheLastLoadedIsRememberedWithWhetherAValueChangedSince) {
	sim::PresetMemory& memory = host.presetMemory();
	EXPECT_FALSE(memory.lastLoaded());
	EXPECT_FALSE(memory.changedSinceLoad(host.variables()));
	std::filesystem::create_directories(root / "cfg" / "presets");
	writeFile("cfg/presets/street.cfg", "// A test preset.\nbrantel_max_speed \"2100\"\nbrantel_gravity \"bad\"\n");
	// The load still counts as loaded even though one of its lines failed.
	host.console("preset_load street"); // its bad line is reported; what it set stays set
	EXPECT_EQ(memory.lastLoaded(), "street");
	EXPECT_FALSE(memory.changedSinceLoad(host.variables()));
	ASSERT_TRUE(host.console("brantel_gravity 700"));
	EXPECT_TRUE(memory.changedSinceLoad(host.variables()));
	// changedSinceLoad compares the current values with what the load left, so setting gravity
	// back to 650 clears it again.
	ASSERT_TRUE(host.console("brantel_gravity 650"));
	EXPECT_FALSE(memory.changedSinceLoad(host.variables())) << "back to what the load left";

	// A failed load of a missing preset leaves the remembered name as it was.
	EXPECT_FALSE(host.console("preset_load nosuch"));
	EXPECT_EQ(memory.lastLoaded(), "street");
	ASSERT_TRUE(host.console("preset_load defaults"));
	EXPECT_EQ(memory.lastLoaded(), "defaults");
	EXPECT_FALSE(memory.changedSinceLoad(host.variables()));
	ASSERT_TRUE(host.console("E \"R\""));
	EXPECT_TRUE(memory.changedSinceLoad(host.variables()));
	// A reset on the same root forgets the last load.
	host.reset(root);
	EXPECT_FALSE(memory.lastLoaded());
}

TEST_F(Presets, ListSaysWhenThePresetFolderIsNoFolder) {
	std::filesystem::remove_all(root / "cfg" / "presets");
	// A regular file where the presets folder belongs.
	writeFile("cfg/presets", "a file where the folder goes");
	host.takeConsoleOutput();
	EXPECT_FALSE(host.console("preset_list"));
	const auto messages = host.takeConsoleOutput();
	// The list prints the built-in entry, then an error, and fails. Saving is refused too and
	// leaves the file's contents alone.
	ASSERT_EQ(messages.size(), 2u);
	EXPECT_EQ(messages[0].text, "defaults (built in: every setting at its default)");
	EXPECT_TRUE(messages[1].error);
	EXPECT_NE(messages[1].text.find("presets is not a folder"), std::string::npos) << messages[1].text;
	EXPECT_FALSE(host.console("preset_save mine"));
	EXPECT_EQ(readFile("cfg/presets"), "a file where the folder goes");
}

TEST_F(Presets, DeleteRemovesOnlyThatPreset) {
	ASSERT_TRUE(host.console("preset_save one; preset_save two"));
	ASSERT_TRUE(host.console("preset_delete one"));
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "presets" / "one.cfg"));
	EXPECT_TRUE(std::filesystem::exists(root / "cfg" / "presets" / "two.cfg"));
	// A second delete of the same name fails and says the preset is missing.
	EXPECT_FALSE(host.console("preset_delete one"));
	EXPECT_NE(errors().find("there is no preset one"), std::string::npos);
}

TEST_F(Presets, DefaultsPutsEveryPluginSettingBackToItsRegisteredDefault) {
	ASSERT_TRUE(host.console("brantel_plugin_enabled 1; brantel_max_speed 5000; brantel_car_scale 2; E \"R\"; "
							 "brantel_manual_transmission_3 900; sv_soccar_gravity -100"));
	ASSERT_TRUE(host.console("preset_load defaults")) << errors();
	std::size_t checked = 0;
	for (const auto& name : host.variables().names()) {
		const auto* variable = host.variables().find(name);
		// Owner 0 marks a variable that no plug-in owns; defaults skips it, so sv_soccar_gravity
		// keeps -100.
		if (variable->owner == 0) continue;
		EXPECT_EQ(value(name), variable->defaultValue) << name;
		++checked;
	}
	EXPECT_GE(checked, 37u);
	EXPECT_EQ(value("sv_soccar_gravity"), "-100"); // the game's own variable is no plug-in setting
	// The configuration is saved after the reset, holding brantel_max_speed's default of 2300.
	EXPECT_NE(readFile("cfg/config.cfg").find("brantel_max_speed \"2300\"\n"), std::string::npos);
}

TEST_F(Presets, TheBuiltInNameCannotBeSavedOverOrDeleted) {
	const auto before = files();
	EXPECT_FALSE(host.console("preset_save defaults"));
	EXPECT_FALSE(host.console("preset_delete defaults"));
	// Both commands refuse the built-in name, and no file changes.
	EXPECT_NE(errors().find("built"), std::string::npos);
	EXPECT_EQ(files(), before);
}

TEST_F(Presets, WithoutALoadedPluginThereIsNothingToSave) {
	ASSERT_TRUE(host.unloadPlugin("brantel"));
	// With no plug-in loaded, saving fails, names the reason and writes no preset file.
	EXPECT_FALSE(host.console("preset_save empty"));
	EXPECT_NE(errors().find("no loaded plug-in"), std::string::npos);
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "presets" / "empty.cfg"));
}

TEST_F(Presets, BadNamesAreRefusedByEveryCommandAndTouchNoFile) {
	// A preset the bad names could reach if they were taken as paths.
	std::filesystem::create_directories(root / "cfg" / "presets");
	// Two files a bad name could reach if it were taken as a path: "keep.cfg", "../keep" and
	// "presets/../keep" aim at them. The check that brantel_max_speed stays 2300 shows that
	// neither file was loaded.
	writeFile("cfg/presets/keep.cfg", "brantel_max_speed \"1234\"\n");
	writeFile("cfg/keep.cfg", "brantel_max_speed \"4321\"\n");
	// 64 characters is the longest allowed name, and one more is refused with the count in the
	// message.
	const std::string longest(64, 'n');
	// Device names are refused in any case: CON, NUL, AUX, PRN, and COM or LPT followed by one
	// digit. Longer names such as COM10, CONSOLE or nul-2 are accepted below.
	const struct {
		std::string name;
		std::string said; // part of the message
	} cases[] = {
		{"", "empty"},
		{"..", "not a preset name"},
		{"../keep", "not a preset name"},
		{"presets/../keep", "not a preset name"},
		{"/tmp/x", "not a preset name"},
		{"a b", "not a preset name"},
		{"keep.cfg", "not a preset name"},
		{"back\\slash", "not a preset name"},
		{"caf\xc3\xa9", "not a preset name"},
		{"tab\there", "not a preset name"},
		{longest + "n", "65 characters"},
		// Devices on Windows: no file can have these names there.
		{"CON", "names a device on Windows"},
		{"nul", "names a device on Windows"},
		{"Aux", "names a device on Windows"},
		{"prn", "names a device on Windows"},
		{"COM1", "names a device on Windows"},
		{"com9", "names a device on Windows"},
		{"LPT1", "names a device on Windows"},
		{"lPt9", "names a device on Windows"},
	};
	const auto before = files();
	for (const auto& c : cases) {
		for (const std::string command : {"preset_save", "preset_load", "preset_delete"}) {
			// quoteValue keeps empty names and names with spaces or tabs together as one argument.
			// Each error must name both the command and the reason.
			const std::string line = command + " " + sim::quoteValue(c.name);
			EXPECT_FALSE(host.console(line)) << line;
			const std::string said = errors();
			EXPECT_NE(said.find(command), std::string::npos) << said;
			EXPECT_NE(said.find(c.said), std::string::npos) << line << ": " << said;
		}
	}
	EXPECT_FALSE(host.console("preset_save"));
	// A missing name or an extra name gives a usage message.
	EXPECT_FALSE(host.console("preset_load one two"));
	EXPECT_NE(errors().find("usage: preset_load NAME"), std::string::npos);
	EXPECT_EQ(files(), before);
	EXPECT_EQ(value("brantel_max_speed"), "2300");

	// The longest name that is allowed, and every kind of character in it.
	ASSERT_TRUE(host.console("preset_save " + longest)) << errors();
	// Letters of both cases, digits, underscore and hyphen are all allowed in a name.
	ASSERT_TRUE(host.console("preset_save aZ09_-")) << errors();
	// Names that only look like devices are names.
	for (const char* name : {"CONSOLE", "con_1", "COM10", "LPT", "nul-2", "auxiliary", "COMA"})
		EXPECT_TRUE(host.console(std::string("preset_save ") + name)) << name << ": " << errors();
	EXPECT_TRUE(std::filesystem::exists(root / "cfg" / "presets" / (longest + ".cfg")));
}

} // namespace
