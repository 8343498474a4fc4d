// Files of console lines: exec, plugins.cfg and config.cfg, and the odd
// things a user or an attacker may hand them.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>

#include "tests/support/HostFixture.h"

namespace {

using ConsoleFiles = HostFixture;

float gravity(sim::Host& host) {
	return host.withWorld([&](auto& arena) {
		return arena.rules.gravity;
	});
}

float boost(sim::Host& host) {
	return host.withWorld([&](auto& arena) {
		return arena.rules.boostModifier;
	});
}

// Each set of files runs a loop of exec lines; the file is refused where it
// comes round again, with that line's FILE:LINE, and every other line applies.
TEST_F(ConsoleFiles, ExecLoopsAreRefusedAndTheRestOfTheFileGoesOn) {
	struct Case {
		const char* name;
		std::map<std::string, std::string> files; // under cfg/
		const char* run;                          // a console line, or "" for a start of the host
		const char* reported;
	} cases[] = {
		{"config.cfg runs itself at start", {{"config.cfg", "sv_soccar_gravity -700\nexec config.cfg\nsv_soccar_boostmodifier 2\n"}}, "",
			"config.cfg:2: exec: config.cfg is already being run (line skipped)"},
		{"two files run each other", {{"a.cfg", "sv_soccar_gravity -700\nexec b.cfg\n"}, {"b.cfg", "exec a.cfg\nsv_soccar_boostmodifier 2\n"}},
			"exec a.cfg", "b.cfg:1: exec: a.cfg is already being run (line skipped)"},
		{"plugins.cfg runs itself", {{"plugins.cfg", "sv_soccar_gravity -700\nexec plugins.cfg\nsv_soccar_boostmodifier 2\n"}}, "",
			"plugins.cfg:2: exec: plugins.cfg is already being run (line skipped)"},
		{"a loop through a path of another spelling", {{"c.cfg", "sv_soccar_gravity -700\nexec ../cfg/./c.cfg\nsv_soccar_boostmodifier 2\n"}},
			"exec c.cfg", "c.cfg:2: exec: c.cfg is already being run (line skipped)"},
		{"a loop on one line with ';'", {{"d.cfg", "sv_soccar_gravity -700; exec d.cfg; sv_soccar_boostmodifier 2\n"}}, "exec d.cfg",
			"d.cfg:1: exec: d.cfg is already being run"},
	};
	for (const auto& c : cases) {
		host.reset(root);
		for (const auto& [file, text] : c.files) writeFile("cfg/" + file, text);
		if (*c.run) host.console(c.run);
		else host.startup();
		const std::string reported = errors();
		EXPECT_NE(reported.find(c.reported), std::string::npos) << c.name << ":\n" << reported;
		EXPECT_EQ(gravity(host), -700.0f) << c.name;
		EXPECT_EQ(boost(host), 2.0f) << c.name;
		for (const auto& [file, text] : c.files) std::filesystem::remove(root / "cfg" / file);
	}
}

TEST_F(ConsoleFiles, FilesRunningOneAnotherNestOnlySoDeep) {
	// f0 runs f1, which runs f2, ... each setting the gravity to its number.
	for (int i = 0; i < 30; ++i)
		writeFile("cfg/f" + std::to_string(i) + ".cfg",
			"sv_soccar_gravity -" + std::to_string(i) + "\nexec f" + std::to_string(i + 1) + ".cfg\nsv_soccar_boostmodifier 3\n");
	EXPECT_FALSE(host.console("exec f0.cfg"));
	const std::string reported = errors();
	EXPECT_NE(reported.find("f15.cfg:2: exec: f16.cfg: files run one another more than 16 deep"), std::string::npos) << reported;
	EXPECT_EQ(gravity(host), -15.0f); // the sixteenth file ran, the seventeenth did not
	EXPECT_EQ(boost(host), 3.0f);     // and each went on after its exec line
}

// Only regular files of a sane size are run; anything else is an error naming it.
TEST_F(ConsoleFiles, OnlyRegularFilesOfASaneSizeAreRun) {
	std::filesystem::create_directories(root / "cfg" / "folder.cfg");
	ASSERT_EQ(mkfifo((root / "cfg" / "pipe.cfg").c_str(), 0600), 0);
	{
		// Sparse: large on paper, nothing written.
		std::ofstream(root / "cfg" / "huge.cfg");
		std::filesystem::resize_file(root / "cfg" / "huge.cfg", std::uintmax_t{1} << 30);
	}
	struct Case {
		const char* line;
		const char* reported;
	} cases[] = {
		{"exec \"\"", "no file name given"},
		{"exec folder.cfg", "folder.cfg is a folder"},
		{"exec /dev/zero", "/dev/zero is not a regular file"},
		{"exec /dev/null", "/dev/null is not a regular file"},
		{"exec pipe.cfg", "pipe.cfg is not a regular file"},
		{"exec huge.cfg", "huge.cfg is larger than 16 MB"},
		{"exec missing.cfg", "cannot open"},
		{"exec .", "is a folder"},
	};
	for (const auto& c : cases) {
		const auto started = std::chrono::steady_clock::now();
		EXPECT_FALSE(host.console(c.line)) << c.line;
		EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.line << " read what it should not";
		const std::string reported = errors();
		EXPECT_NE(reported.find(c.reported), std::string::npos) << c.line << ": " << reported;
	}
}

TEST_F(ConsoleFiles, EveryLineRunFromAFileReportsItsFileAndLine) {
	writeFile("cfg/plugins.cfg", "plugin load brantel\n# a comment\nplugin load brantel\nplugin load nothere\n");
	writeFile("cfg/config.cfg", "brantel_max_speed \"3000\"\nbrantel_nope 1\n");
	host.startup();
	const std::string reported = errors();
	EXPECT_NE(reported.find("plugins.cfg:3: plugin load: Brantel is already loaded (line skipped)"), std::string::npos) << reported;
	EXPECT_NE(reported.find("plugins.cfg:4: plugin load: no plug-in library nothere.so"), std::string::npos) << reported;
	EXPECT_NE(reported.find("config.cfg:2: Unknown command or variable: brantel_nope"), std::string::npos) << reported;
	EXPECT_EQ(reported.find("plugins.cfg:2"), std::string::npos) << "a comment is not a command";
	EXPECT_EQ(host.variables().value(*host.variables().find("brantel_max_speed")), "3000");
}

} // namespace
