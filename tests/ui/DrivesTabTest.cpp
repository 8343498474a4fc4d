// The settings UI's "Drives" tab: the recorded drives listed newest first,
// and its buttons handing sim_replay and sim_ghost lines to the game thread,
// each file name one quoted word whatever it holds.
#include <memory>
#include <string>
#include <vector>

#include "sim/console/ConsoleLine.h"
#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"
#include "tests/support/HostFixture.h"

namespace {

class DrivesTab : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
		windows_ = std::make_unique<sim::ui::HostWindows>(host, [this] { renderer_->frame(); });
		tab().setFolder(root / "out" / "drives");
		tab().setCommandRunner([this](const std::string& line) { ran_.push_back(line); });
	}
	void TearDown() override {
		windows_.reset();
		renderer_.reset();
		HostFixture::TearDown();
	}
	sim::ui::DrivesTab& tab() { return windows_->settings().drives(); }
	// The lines the game thread ran: handed over, they wait for a tick.
	std::vector<std::string> ranAfterATick() {
		host.tick(1);
		return ran_;
	}

	std::unique_ptr<sim::render::FrameRenderer> renderer_;
	std::unique_ptr<sim::ui::HostWindows> windows_;
	std::vector<std::string> ran_;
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

TEST_F(DrivesTab, ButtonsHandTheGameOneCommandWithTheFileAsOneWord) {
	// A name that would end the command and start another, were it not quoted.
	const std::vector<std::string> names = {"drive-20261217-090000.csv", "odd \"; sim_car remove 1; \\ name.csv"};
	for (const std::string& name : names) {
		SCOPED_TRACE(name);
		ran_.clear();
		tab().replay(name);
		tab().ghost(name);
		tab().ghostOff();
		const std::vector<std::string> lines = ranAfterATick();
		ASSERT_EQ(lines.size(), 3u);
		const std::string file = (root / "out" / "drives" / name).string();
		const std::vector<std::vector<std::string>> expected = {{"sim_replay", file}, {"sim_ghost", file},
			{"sim_ghost", "off"}};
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
