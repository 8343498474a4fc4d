// The settings UI's "Presets" tab, with the plug-in library loaded by the
// host: the list, Load, Delete and Save as, each run on the game thread with
// its outcome, errors included, shown in the tab.
#include <memory>

#include "tests/support/HostFixture.h"
#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"

namespace {

class PresetsTab : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
		ASSERT_TRUE(host.loadPlugin("brantel"));
		windows_ = std::make_unique<sim::ui::HostWindows>(host, [this] { renderer_->frame(); });
		windows_->settings().setShown(true);
		windows_->settings().selectPresets();
		std::filesystem::create_directories(root / "cfg" / "presets");
		writeFile("cfg/presets/street.cfg", "// A test preset.\nbrantel_max_speed \"2100\"\n");
		// The tab bar takes a selection in one frame and draws the tab's contents from the next.
		frame();
		frame();
	}
	void TearDown() override {
		windows_.reset();
		renderer_.reset();
		HostFixture::TearDown();
	}
	void frame() { renderer_->frame(); }
	sim::ui::PresetsTab& tab() { return windows_->settings().presets(); }
	std::string value(const std::string& name) { return host.variables().value(*host.variables().find(name)); }

	std::unique_ptr<sim::render::FrameRenderer> renderer_;
	std::unique_ptr<sim::ui::HostWindows> windows_;
};

TEST_F(PresetsTab, ListsTheSavedPresetsAndTheDefaults) {
	const std::vector<std::string> expected = {"street", "defaults"};
	EXPECT_EQ(tab().names(), expected);
}

TEST_F(PresetsTab, LoadRunsOnTheGameThreadAndSaysSo) {
	tab().load("street");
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
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"mine", "street", "defaults"}));
	tab().remove("mine");
	host.tick();
	frame();
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"street", "defaults"}));
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "presets" / "mine.cfg"));
}

TEST_F(PresetsTab, ABadNameIsAnsweredAtOnceAndNothingIsHandedOver) {
	tab().saveAs("../config");
	EXPECT_TRUE(tab().status().error);
	EXPECT_NE(tab().status().text.find("not a preset name"), std::string::npos);
	tab().saveAs("");
	EXPECT_NE(tab().status().text.find("empty"), std::string::npos);
	host.tick();
	frame();
	EXPECT_FALSE(std::filesystem::exists(root / "cfg" / "config.cfg"));
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"street", "defaults"}));
}

TEST_F(PresetsTab, WhatTheCommandRefusedShowsInTheTab) {
	std::filesystem::remove(root / "cfg" / "presets" / "street.cfg"); // gone since the list was read
	tab().load("street");
	host.tick();
	frame();
	EXPECT_TRUE(tab().status().error);
	EXPECT_NE(tab().status().text.find("there is no preset street"), std::string::npos);
	tab().remove("defaults");
	host.tick();
	EXPECT_NE(tab().status().text.find("cannot be deleted"), std::string::npos);
	frame();
	EXPECT_EQ(tab().names(), (std::vector<std::string>{"defaults"}));
}

} // namespace
