// What the host saves it can read back: a value longer than a saved line may
// hold is refused where it is set, a file too large to be read back is not
// written; a saved file it cannot read is put aside under another name, so
// that nothing of it is lost and the next write works; what killed writes
// left behind goes at the next start.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "tests/support/HostFixture.h"
#include "sim/console/Binds.h"
#include "sim/console/Presets.h"
#include "sim/platform/WholeFile.h"
#include "src/host/wrappers/CVarWrapper.h"

namespace {

class SavedFiles : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		writeFile("cfg/plugins.cfg", "plugin load brantel\n");
		ASSERT_TRUE(host.loadPlugin("brantel"));
		host.takeConsoleOutput();
	}
	std::string value(const std::string& name) { return host.variables().value(*host.variables().find(name)); }
	// A start on the same root, as a new process makes it.
	void restart() {
		host.reset(root);
		host.startup();
	}
	// The files in cfg/ whose name starts with prefix.
	std::vector<std::string> filesStartingWith(const std::string& prefix) {
		std::vector<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(root / "cfg")) {
			const std::string name = entry.path().filename().string();
			if (name.rfind(prefix, 0) == 0) names.push_back(name);
		}
		return names;
	}
};

TEST_F(SavedFiles, AValueLongerThanASavedLineHoldsIsRefusedWhereverItIsSet) {
	const std::string longest(sim::kLongestValue, 'k');
	const std::string tooLong = longest + "k";
	std::filesystem::create_directories(root / "cfg" / "presets");
	auto setFromPlugin = [](const std::string& value) {
		CVarWrapper(reinterpret_cast<std::uintptr_t>(sim::Host::get().variables().find("E"))).setValue(value);
	};
	const struct {
		const char* how;
		std::function<void(const std::string&)> set;
	} ways[] = {
		{"a console line", [this](const std::string& v) { host.console("E " + v); }},
		{"a quoted console line", [this](const std::string& v) { host.console("E \"" + v + "\""); }},
		{"a line of a file",
			[this](const std::string& v) {
				writeFile("cfg/long.cfg", "// a file\nE \"" + v + "\"\n");
				host.console("exec long.cfg");
			}},
		{"a preset",
			[this](const std::string& v) {
				writeFile("cfg/presets/long.cfg", "E \"" + v + "\"\n");
				host.console("preset_load long");
			}},
		{"the plug-in", setFromPlugin},
		{"a toggle", [this](const std::string& v) { host.console("toggle E \"" + v + "\" other"); }},
	};
	for (const auto& way : ways) {
		SCOPED_TRACE(way.how);
		ASSERT_TRUE(host.console("E F"));
		host.takeConsoleOutput();
		for (const std::string& refused : {tooLong, std::string(1u << 20, 'x')}) {
			way.set(refused);
			EXPECT_EQ(value("E"), "F");
			const std::string said = errors();
			EXPECT_NE(said.find("longer than the 16384 a value holds"), std::string::npos) << said.substr(0, 300);
			EXPECT_LT(said.size(), 1000u) << "the value is not echoed whole";
		}
		way.set(longest);
		EXPECT_EQ(value("E"), longest);
	}
}

// At the longest value, every byte of it escaped, as many saved variables as
// the limit is chosen for make a configuration that still reads back whole.
TEST_F(SavedFiles, AConfigurationOfEveryVariableAtTheLongestValueReadsBack) {
	constexpr int kVariables = 250;
	std::string worst;
	const std::string escaped = "\x01\x02\x1f\x7f"; // each written as \xHH
	for (std::size_t i = 0; i < sim::kLongestValue; ++i) worst += escaped[i % escaped.size()];
	auto addVariables = [this] {
		for (int i = 0; i < kVariables; ++i) {
			sim::ConsoleVariable v;
			v.name = "other_plugin_text_" + std::to_string(i);
			v.saveToConfig = true;
			host.variables().add(std::move(v));
		}
	};
	addVariables();
	for (int i = 0; i < kVariables; ++i)
		ASSERT_TRUE(host.console("other_plugin_text_" + std::to_string(i) + " " + sim::quoteValue(worst)));
	ASSERT_TRUE(host.console("brantel_max_speed 3100; writeconfig")) << errors();
	EXPECT_GT(std::filesystem::file_size(root / "cfg" / "config.cfg"), 16'000'000u);

	host.reset(root);
	addVariables();
	host.startup();
	EXPECT_EQ(errors(), "");
	EXPECT_EQ(value("brantel_max_speed"), "3100");
	for (int i = 0; i < kVariables; ++i) ASSERT_EQ(value("other_plugin_text_" + std::to_string(i)), worst) << i;
}

TEST_F(SavedFiles, AFileThatWouldNotBeReadBackIsNotWritten) {
	// Lines written by hand, kept by every writeconfig, nearly fill the limit.
	ASSERT_TRUE(host.console("brantel_max_speed 3000; writeconfig"));
	std::string saved = readFile("cfg/config.cfg");
	const std::string kept = "// " + std::string(1000, 'n') + "\n";
	while (saved.size() + kept.size() < sim::kMaxLineFileSize - 2000) saved += kept;
	writeFile("cfg/config.cfg", saved);
	restart();
	ASSERT_EQ(errors(), "");
	ASSERT_TRUE(host.console("brantel_max_speed 3100; writeconfig")) << errors();
	ASSERT_TRUE(host.console("E \"" + std::string(4000, 'e') + "\""));
	EXPECT_FALSE(host.console("writeconfig"));
	EXPECT_NE(errors().find("more than the 16 MB that are read back; nothing written"), std::string::npos);
	// The last file that was written still reads, with what it held.
	restart();
	EXPECT_EQ(errors(), "");
	EXPECT_EQ(value("brantel_max_speed"), "3100");
	EXPECT_EQ(value("E"), "E");
}

TEST_F(SavedFiles, ASavedFileThatCannotBeReadIsPutAsideAndTheNextWriteWorks) {
	const struct {
		const char* what;
		std::function<void(const std::filesystem::path&)> make;
	} kinds[] = {
		{"larger than what is read",
			[](const std::filesystem::path& file) {
				std::ofstream(file, std::ios::binary) << "brantel_max_speed \"4000\"\n// ";
				std::filesystem::resize_file(file, sim::kMaxLineFileSize + 1);
			}},
		{"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
		{"a pipe", [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
	};
	const struct {
		const char* file;
		const char* change; // a console line that writes the file again
		std::function<void()> check; // what the change left after a restart
	} files[] = {
		{"config.cfg", "brantel_max_speed 3300; writeconfig",
			[this] { EXPECT_EQ(value("brantel_max_speed"), "3300"); }},
		{"binds.cfg", "bind F4 \"brantel_max_speed 3400\"",
			[this] { EXPECT_EQ(host.binds().lineOf("F4"), "brantel_max_speed 3400"); }},
	};
	for (const auto& file : files) {
		for (const auto& kind : kinds) {
			for (const bool atStart : {true, false}) {
				SCOPED_TRACE(std::string(file.file) + ", " + kind.what + (atStart ? ", at start" : ", during the run"));
				for (const auto& name : filesStartingWith(file.file)) std::filesystem::remove_all(root / "cfg" / name);
				const auto path = root / "cfg" / file.file;
				writeFile("cfg/presets.keep", "another file in cfg/");
				if (atStart) kind.make(path);
				restart();
				if (!atStart) kind.make(path);
				ASSERT_TRUE(host.console(file.change)) << errors();
				const std::string said = errors();
				EXPECT_NE(said.find(std::string("put aside as ") + file.file + ".unreadable-"), std::string::npos)
					<< said;
				const auto aside = filesStartingWith(std::string(file.file) + ".unreadable-");
				ASSERT_EQ(aside.size(), 1u);
				EXPECT_NE(said.find(aside[0]), std::string::npos) << said;
				// All of it is still there, under the other name.
				const auto kept = root / "cfg" / aside[0];
				const std::string what = kind.what;
				if (what == "a folder") {
					EXPECT_TRUE(std::filesystem::is_directory(kept));
				} else if (what == "a pipe") {
					EXPECT_TRUE(std::filesystem::is_fifo(kept));
				} else {
					EXPECT_EQ(std::filesystem::file_size(kept), sim::kMaxLineFileSize + 1);
				}
				EXPECT_EQ(readFile("cfg/presets.keep"), "another file in cfg/");

				restart();
				EXPECT_EQ(errors(), "");
				file.check();
			}
		}
	}
}

// Temporary files of writes killed midway are removed at the next start, for
// every file the host writes whole; those of a process still running, and of
// files the host does not write, are not.
TEST_F(SavedFiles, AStartRemovesWhatKilledWritesOfEverySavedFileLeft) {
	const pid_t gone = fork();
	ASSERT_GE(gone, 0);
	if (gone == 0) _exit(0);
	waitpid(gone, nullptr, 0);
	std::filesystem::create_directories(root / "cfg" / "presets");
	const std::string killed = ".tmp." + std::to_string(gone);
	const std::string running = ".tmp." + std::to_string(getppid());
	const std::vector<std::string> stale = {"cfg/config.cfg" + killed, "cfg/binds.cfg" + killed,
		"cfg/presets/street.cfg" + killed, "cfg/presets/my-own_1.cfg" + killed};
	const std::vector<std::string> keep = {"cfg/binds.cfg" + running, "cfg/presets/street.cfg" + running,
		"cfg/presets/notes.txt" + killed, "cfg/presets/two words.cfg" + killed, "cfg/other.cfg" + killed,
		"cfg/presets/street.cfg.tmp.", "cfg/presets/street.cfg.tmp.12x", "cfg/presets/street.cfg"};
	for (const auto& f : stale) writeFile(f, "half a file");
	for (const auto& f : keep) writeFile(f, "kept");
	restart();
	for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(root / f)) << f;
	for (const auto& f : keep) EXPECT_TRUE(std::filesystem::exists(root / f)) << f;
}

// Killed while writing a preset or the binds, the host leaves the old file
// or the new one, and the next start takes away what was left over.
TEST_F(SavedFiles, KilledWhileSavingAPresetOrABindLeavesAWholeFileAndNoLeftovers) {
	ASSERT_TRUE(host.console("brantel_max_speed 1111; preset_save mine; bind F4 \"brantel_max_speed 1\""));
	const std::string oldPreset = readFile("cfg/presets/mine.cfg");
	const std::string oldBinds = readFile("cfg/binds.cfg");
	ASSERT_TRUE(host.console("brantel_max_speed 2222; preset_save other"));
	const std::string newPreset = readFile("cfg/presets/other.cfg");
	std::string newBinds = oldBinds;
	newBinds.replace(newBinds.find("brantel_max_speed 1"), 19, "brantel_max_speed 2");
	for (int attempt = 0; attempt < 40; ++attempt) {
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			for (;;) {
				host.console("preset_save mine");
				host.console("bind F4 \"brantel_max_speed 2\"");
				host.console("bind F4 \"brantel_max_speed 1\"");
			}
		}
		usleep(static_cast<useconds_t>(300 + (attempt * 53) % 1500));
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
		const std::string preset = readFile("cfg/presets/mine.cfg");
		ASSERT_TRUE(preset == oldPreset || preset == newPreset) << "attempt " << attempt;
		const std::string binds = readFile("cfg/binds.cfg");
		ASSERT_TRUE(binds == oldBinds || binds == newBinds) << "attempt " << attempt << ":\n" << binds;
	}
	restart();
	for (const auto& folder : {root / "cfg", root / "cfg" / "presets"})
		for (const auto& entry : std::filesystem::directory_iterator(folder))
			EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

} // namespace
