// The settings UI's "Arena" tab: the tracks of the root listed by name, and
// its buttons handing sim_arena and sim_autopilot lines to the game thread.
#include <string>
#include <vector>

#include "tests/ui/TabFixture.h"

namespace {

class ArenaTab : public TabFixture {
protected:
	void SetUp() override {
		TabFixture::SetUp();
		tab().setCommandRunner(keepLines());
	}
	sim::ui::ArenaTab& tab() { return windows_->settings().arena(); }
};

TEST_F(ArenaTab, ListsTheTracksOfTheRootByName) {
	tab().refresh();
	EXPECT_TRUE(tab().names().empty());
	std::filesystem::create_directories(root / "tracks" / "folder.obj");
	writeFile("tracks/ramp.obj", "o road\n");
	writeFile("tracks/hill.obj", "o road\n");
	writeFile("tracks/notes.txt", "not a track\n");
	// sim_arena would not take this name: it is not listed.
	writeFile("tracks/two words.obj", "o road\n");
	tab().refresh();
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"hill", "ramp"}));
}

TEST_F(ArenaTab, ButtonsHandTheGameTheArenaAndAutopilotCommands) {
	tab().drive("hill");
	tab().autopilot(true);
	tab().autopilot(false);
	tab().standard();
	tab().drive("a; sim_car remove 1");
	EXPECT_EQ(ranAfterATick(), (std::vector<std::string>{"sim_arena hill", "sim_autopilot on", "sim_autopilot off",
								   "sim_arena standard"}));
	EXPECT_NE(tab().status().find("is not a track's name"), std::string::npos) << tab().status();
}

TEST_F(ArenaTab, WithoutTheWindowNothingIsHandedOver) {
	tab().setCommandRunner(nullptr);
	tab().drive("hill");
	EXPECT_TRUE(ranAfterATick().empty());
	EXPECT_NE(tab().status().find("Only the window"), std::string::npos) << tab().status();
}

} // namespace
