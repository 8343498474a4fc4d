#pragma once
#include <memory>
#include <string>

#include "tests/support/PluginFixture.h"
#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"

// The plug-in's page in the host's settings window, shown, with frames drawn
// by the host's frame renderer and the page worked through page automation.
class PageFixture : public PluginFixture {
protected:
	void SetUp() override;
	void TearDown() override;

	void frame(int count = 1);
	sim::ui::PageAutomation& page() { return windows_->automation(); }
	sim::ui::SettingsWindow& settings() { return windows_->settings(); }
	void openAllSections();
	// The page's text in the last frame.
	std::string text() { return page().pageText(); }
	// Runs the pending closures and counts the configuration writes asked for.
	int configWritesAfterTick();

private:
	std::unique_ptr<sim::render::FrameRenderer> renderer_;
	std::unique_ptr<sim::ui::HostWindows> windows_;
};
