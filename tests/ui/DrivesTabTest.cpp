// The settings UI's "Drives" tab: the recorded drives listed newest first,
// and its buttons handing sim_replay and sim_ghost lines to the game thread,
// each file name one quoted word whatever it holds.
#include <string>
#include <vector>

#include "sim/console/ConsoleLine.h"
#include "sim/workbench/DriveInfo.h"
#include "tests/ui/TabFixture.h"

namespace {

class DrivesTab : public TabFixture {
protected:
	void SetUp() override {
		TabFixture::SetUp();
		tab().setFolder(root / "out" / "drives");
		tab().setCommandRunner(keepLines());
	}
	sim::ui::DrivesTab& tab() { return windows_->settings().drives(); }
};

TEST_F(DrivesTab, ListsTheRecordedDrivesNewestFirst) {
	tab().refresh();
	EXPECT_TRUE(tab().names().empty());
	std::filesystem::create_directories(root / "out" / "drives" / "folder.csv");
	writeFile("out/drives/drive-20261216-101500.csv", "time\n");
	writeFile("out/drives/drive-20261217-090000.csv", "time\n");
	writeFile("out/drives/drive-20261217-090000-2.csv", "time\n");
	writeFile("out/drives/notes.txt", "not a drive\n");
	tab().refresh();
	EXPECT_EQ(tab().names(),
		(std::vector<std::string>{"drive-20261217-090000-2.csv", "drive-20261217-090000.csv",
			"drive-20261216-101500.csv"}));
}

TEST_F(DrivesTab, EachDriveShowsItsLengthDateAndPreset) {
	std::filesystem::create_directories(root / "out" / "drives");
	// Recorded with what it was recorded under beside it.
	const auto with = root / "out" / "drives" / "drive-20261217-090000.csv";
	writeFile("out/drives/drive-20261217-090000.csv", "time\n1\n");
	sim::workbench::writeDriveInfo(with, {"2026-12-17 09:00:00", 186, "street", true, "circuit"});
	// From before the info was kept: its rows counted, the date from its name.
	std::string rows = "time,x\r\n";
	for (int i = 1; i <= 60; ++i) rows += std::to_string(i) + ",0\r\n";
	writeFile("out/drives/drive-20261216-101500.csv", rows);
	// An info file that is not one: read as a drive without.
	writeFile("out/drives/old.csv", "time\n");
	writeFile("out/drives/old.json", "{\"ticks\": \"many\"}");
	tab().refresh();
	ASSERT_EQ(tab().names(),
		(std::vector<std::string>{"old.csv", "drive-20261217-090000.csv", "drive-20261216-101500.csv"}));
	const auto& shown = tab().shown();
	ASSERT_EQ(shown.size(), 3u);
	EXPECT_EQ(shown[0].length, "-");
	EXPECT_EQ(shown[0].date, "-");
	EXPECT_EQ(shown[0].preset, "-");
	EXPECT_EQ(shown[1].length, "1.6 s");
	EXPECT_EQ(shown[1].date, "2026-12-17 09:00:00");
	EXPECT_EQ(shown[1].preset, "street, changed");
	EXPECT_EQ(shown[2].length, "0.5 s");
	EXPECT_EQ(shown[2].date, "2026-12-16 10:15:00");
	EXPECT_EQ(shown[2].preset, "-");
	// The info is a file beside the drive: the drive is a telemetry file as before.
	EXPECT_EQ(readFile("out/drives/drive-20261217-090000.csv"), "time\n1\n");
	const auto info = sim::workbench::readDriveInfo(with);
	ASSERT_TRUE(info.has_value());
	EXPECT_EQ(info->track, std::optional<std::string>("circuit"));
	EXPECT_EQ(info->ticks, 186);
}

TEST_F(DrivesTab, ButtonsHandTheGameOneCommandWithTheFileAsOneWord) {
	// A name that would end the command and start another, were it not quoted.
	const std::vector<std::string> names = {"drive-20261217-090000.csv", "odd \"; sim_car remove 1; \\ name.csv"};
	for (const std::string& name : names) {
		SCOPED_TRACE(name);
		ran_.clear();
		tab().replay(name);
		tab().ghost(name);
		tab().race(name);
		tab().ghostOff();
		const std::vector<std::string> lines = ranAfterATick();
		ASSERT_EQ(lines.size(), 4u);
		const std::string file = (root / "out" / "drives" / name).string();
		const std::vector<std::vector<std::string>> expected = {{"sim_replay", file}, {"sim_ghost", file},
			{"sim_race", file}, {"sim_ghost", "off"}};
		for (std::size_t i = 0; i < lines.size(); ++i) {
			const sim::ParsedLine parsed = sim::parseConsoleLine(lines[i]);
			ASSERT_FALSE(parsed.error) << lines[i];
			ASSERT_EQ(parsed.commands.size(), 1u) << lines[i];
			EXPECT_EQ(parsed.commands[0], expected[i]) << lines[i];
		}
	}
}

TEST_F(DrivesTab, WithoutTheWindowNothingIsHandedOver) {
	tab().setCommandRunner(nullptr);
	tab().ghost("drive.csv");
	EXPECT_TRUE(ranAfterATick().empty());
	EXPECT_NE(tab().status().find("Only the window"), std::string::npos) << tab().status();
}

} // namespace
