// The settings UI's "Presets" tab, with the plug-in library loaded by the
// host: the list, Load, Delete and Save as, each run on the game thread with
// its outcome, errors included, shown in the tab.
#include <memory>

#include "tests/support/HostFixture.h"
#include "sim/render/FrameRenderer.h"
#include "sim/console/Presets.h"
#include "sim/ui/HostWindows.h"

namespace {

// Fixture for the Presets tab: it builds a frame renderer, loads the plug-in library, opens the
// settings window on the Presets tab with text capture on, and puts one preset file, street, in
// place before each test.
class PresetsTab : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		// The renderer comes first because the callback passed to HostWindows calls
		// renderer_->frame(), and the windows must not outlive it.
		renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
		// The plug-in is loaded before the windows are built, so the tab can list presets for its
		// variables from the first frame.
		ASSERT_TRUE(host.loadPlugin("brantel"));
		windows_ = std::make_unique<sim::ui::HostWindows>(host, [this] { renderer_->frame(); });
		windows_->settings().setShown(true);
		// Text capture is what fills lastHostText(), which shown() reads in every test.
		windows_->settings().setTextCapture(true);
		windows_->settings().selectPresets();
		// The folder has to exist before writeFile puts street.cfg into it.
		std::filesystem::create_directories(root / "cfg" / "presets");
		// The preset's first comment line becomes its description, "A test preset.", and its one
		// setting sets brantel_max_speed to 2100, away from the default of 2300.
		writeFile("cfg/presets/street.cfg", "// A test preset.\nbrantel_max_speed \"2100\"\n");
		// The tab bar takes a selection in one frame and draws the tab's contents from the next.
		frame();
		frame();
	}
	// The windows go first because their frame callback still points at the renderer.
	void TearDown() override {
		windows_.reset();
		renderer_.reset();
		HostFixture::TearDown();
	}
	void frame() { renderer_->frame(); }
	// What the tab showed in the last frame.
	std::string shown() { return windows_->settings().lastHostText(); }
	sim::ui::PresetsTab& tab() { return windows_->settings().presets(); }
	// Expects a variable name the host knows: the result of find is dereferenced without a check.
	std::string value(const std::string& name) { return host.variables().value(*host.variables().find(name)); }

	std::unique_ptr<sim::render::FrameRenderer> renderer_;
	std::unique_ptr<sim::ui::HostWindows> windows_;
};

TEST_F(PresetsTab, ListsTheSavedPresetsAndTheDefaults) {
	const std::vector<std::string> expected = {"street", "defaults"};
	// Saved presets come first, then "defaults" always last.
	EXPECT_EQ(tab().names(), expected);
}

TEST_F(PresetsTab, EachPresetShowsWhatItIsFor) {
	writeFile("cfg/presets/bare.cfg", "brantel_max_speed \"2000\"\n");
	// The description is the first comment line even after blank lines and a setting, with "#"
	// taken as a comment marker and the spaces trimmed; the later "//" line is ignored.
	writeFile("cfg/presets/later.cfg", "\n   \nbrantel_max_speed \"2000\"\n  #   Comes after a setting.  \n// Not this one.\n");
	// The list was read during SetUp, so files written later show only after a refresh.
	tab().refresh();
	// Saved presets sort by name, then "defaults" follows.
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"bare", "later", "street", "defaults"}));
	EXPECT_EQ(tab().descriptions(),
		(std::vector<std::string>{"", "Comes after a setting.", "A test preset.", "every setting at its default"}));
	frame();
	const std::string text = shown();
	EXPECT_NE(text.find("street"), std::string::npos) << text;
	EXPECT_NE(text.find("A test preset."), std::string::npos) << text;
	EXPECT_NE(text.find("every setting at its default"), std::string::npos) << text;
}

TEST_F(PresetsTab, TheLastLoadedIsMarkedAndSaysWhetherAValueChangedSince) {
	frame();
	// Before any load, no preset carries the mark.
	EXPECT_EQ(shown().find("loaded last"), std::string::npos);
	tab().load("street");
	// The load only runs on the game thread, so the mark appears only after a tick.
	host.tick();
	frame();
	EXPECT_EQ(tab().markOf("street"), "(loaded last)");
	EXPECT_EQ(tab().markOf("defaults"), "");
	EXPECT_NE(shown().find("street (loaded last)"), std::string::npos) << shown();
	EXPECT_NE(shown().find("loaded last: street, no value changed since"), std::string::npos) << shown();
	// Any value changed through the console after the load changes the mark to "changed since";
	// the text under the list says the same.
	ASSERT_TRUE(host.console("brantel_gravity 800"));
	frame();
	EXPECT_EQ(tab().markOf("street"), "(loaded last, changed since)");
	EXPECT_NE(shown().find("loaded last: street, a value changed since"), std::string::npos) << shown();
	// Loading another preset moves the mark, leaving street unmarked.
	tab().load("defaults");
	host.tick();
	frame();
	EXPECT_EQ(tab().markOf("street"), "");
	EXPECT_EQ(tab().markOf("defaults"), "(loaded last)");
}

TEST_F(PresetsTab, DeleteAsksFirstAndDeletesOnlyWhenTheAnswerIsYes) {
	// Asking only records the name and shows the question: the file stays until the removal is
	// confirmed.
	tab().askToRemove("street");
	host.tick();
	frame();
	EXPECT_EQ(tab().removalAsked(), "street");
	EXPECT_TRUE(std::filesystem::exists(root / "cfg" / "presets" / "street.cfg"));
	EXPECT_NE(shown().find("Delete the preset street (cfg/presets/street.cfg) for good?"), std::string::npos)
		<< shown();
	// Cancelling clears the question and deletes nothing.
	tab().cancelRemoval();
	host.tick();
	frame();
	EXPECT_EQ(tab().removalAsked(), "");
	EXPECT_EQ(shown().find("for good?"), std::string::npos);
	EXPECT_TRUE(std::filesystem::exists(root / "cfg" / "presets" / "street.cfg"));

	tab().askToRemove("street");
	// Asking and confirming before any frame or tick is enough: the deletion runs with the next
	// tick.
	tab().confirmRemoval();
	host.tick();
	frame();
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "presets" / "street.cfg"));
	EXPECT_EQ(tab().status().text, "Deleted street");
	EXPECT_EQ(tab().removalAsked(), "");
}

TEST_F(PresetsTab, APresetFolderThatIsNoFolderIsSaidInTheTab) {
	std::filesystem::remove_all(root / "cfg" / "presets");
	// A regular file stands where the presets folder goes, so listing it fails and the tab says
	// so.
	writeFile("cfg/presets", "a file where the folder goes");
	tab().refresh();
	frame();
	EXPECT_NE(shown().find("is not a folder"), std::string::npos) << shown();
	// Only "defaults" remains, since it needs no file.
	EXPECT_EQ(tab().names(), std::vector<std::string>{"defaults"});
}

TEST_F(PresetsTab, LoadRunsOnTheGameThreadAndSaysSo) {
	tab().load("street");
	// Until the game thread runs the load, the status shows it as pending and the variable keeps
	// its default.
	EXPECT_TRUE(tab().status().pending);
	EXPECT_EQ(value("brantel_max_speed"), "2300"); // not before the game thread ran it
	host.tick();
	EXPECT_EQ(value("brantel_max_speed"), "2100");
	frame();
	EXPECT_FALSE(tab().status().error);
	EXPECT_EQ(tab().status().text, "Loaded street");
}

TEST_F(PresetsTab, SaveAsAddsToTheListAndDeleteTakesItAway) {
	tab().saveAs("mine");
	host.tick();
	frame();
	EXPECT_EQ(tab().status().text, "Saved mine");
	// A saved preset joins the list in name order, ahead of "defaults".
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"mine", "street", "defaults"}));
	tab().remove("mine");
	host.tick();
	frame();
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"street", "defaults"}));
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "presets" / "mine.cfg"));
}

TEST_F(PresetsTab, SaveAsKeepsTheDescriptionAsTypedWhateverItHolds) {
	// The description mixes quotes, a semicolon, a backslash and the name of a deletion command
	// with an existing preset, street, as its argument.
	const std::string typed = "Grip \"first\"; preset_delete street \\ then speed";
	tab().saveAs("mine", typed);
	host.tick();
	frame();
	EXPECT_FALSE(tab().status().error) << tab().status().text;
	// The description reads back exactly as typed, and street.cfg still exists, so none of the
	// typed text ran as a command.
	EXPECT_EQ(sim::presetDescription(host.root(), "mine"), typed);
	EXPECT_TRUE(std::filesystem::exists(root / "cfg" / "presets" / "street.cfg"));
	EXPECT_EQ(tab().descriptions().front(), typed);
}

TEST_F(PresetsTab, TheButtonsStayPutAndLongDescriptionsShowWholeInTheList) {
	std::string longer;
	// Twelve copies make a description far wider than the list.
	for (int i = 0; i < 12; ++i) longer += "a description that goes on past the edge of the list, ";
	writeFile("cfg/presets/street.cfg", "// " + longer + "end.\nbrantel_max_speed \"2100\"\n");
	tab().refresh();
	frame();
	const float top = tab().layout().buttonsTop;
	ASSERT_GT(top, 0.0f);
	EXPECT_GT(tab().layout().descriptionsRight, 0.0f);
	// The description column ends inside the list's right edge, with half a pixel allowed for
	// rounding, while the text still holds the whole description up to "end.".
	EXPECT_LE(tab().layout().descriptionsRight, tab().layout().listRight + 0.5f);
	EXPECT_NE(shown().find("end."), std::string::npos);
	for (const std::string name : {"street", "defaults"}) {
		tab().select(name);
		frame();
		// Selecting either preset, the saved one or "defaults", leaves the buttons at the same
		// height.
		EXPECT_EQ(tab().layout().buttonsTop, top) << name;
	}
}

TEST_F(PresetsTab, ABadNameIsAnsweredAtOnceAndNothingIsHandedOver) {
	// A name with a path in it is refused at once: the status is set before any tick, and no file
	// named config.cfg turns up after one.
	tab().saveAs("../config");
	EXPECT_TRUE(tab().status().error);
	EXPECT_NE(tab().status().text.find("not a preset name"), std::string::npos);
	// An empty name is refused in the same way, with its own message.
	tab().saveAs("");
	EXPECT_NE(tab().status().text.find("empty"), std::string::npos);
	// The tick and the frame show that neither refusal handed anything to the game thread.
	host.tick();
	frame();
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "config.cfg"));
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"street", "defaults"}));
}

TEST_F(PresetsTab, WhatTheCommandRefusedShowsInTheTab) {
	// The list still holds street, but the file is gone, so the load is refused on the game thread
	// and its message ends up in the status as an error.
	std::filesystem::remove(root / "cfg" / "presets" / "street.cfg"); // gone since the list was read
	tab().load("street");
	host.tick();
	frame();
	EXPECT_TRUE(tab().status().error);
	EXPECT_NE(tab().status().text.find("there is no preset street"), std::string::npos);
	// Deleting "defaults" is refused, and the message is in the status after the tick, before any
	// frame is drawn.
	tab().remove("defaults");
	host.tick();
	EXPECT_NE(tab().status().text.find("cannot be deleted"), std::string::npos);
	frame();
	// By the next frame the list no longer holds street.
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"defaults"}));
}

} // namespace
