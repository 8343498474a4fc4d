#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"
#include "tests/support/HostFixture.h"

// The host's windows drawn by a frame renderer of their own, for a tab of
// the settings UI whose buttons hand sim_ lines to the game thread: what the
// buttons handed over is kept, and runs with the next tick.
class TabFixture : public HostFixture {
protected:
	void SetUp() override {
		HostFixture::SetUp();
		renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
		windows_ = std::make_unique<sim::ui::HostWindows>(host, [this] { renderer_->frame(); });
	}
	void TearDown() override {
		windows_.reset();
		renderer_.reset();
		HostFixture::TearDown();
	}
	// Where a tab's command runner puts the lines it is handed.
	sim::ui::TabCommands::Runner keepLines() {
		return [this](const std::string& line) { ran_.push_back(line); };
	}
	// The lines the game thread ran: handed over, they wait for a tick.
	std::vector<std::string> ranAfterATick() {
		host.tick(1);
		return ran_;
	}

	std::unique_ptr<sim::render::FrameRenderer> renderer_;
	std::unique_ptr<sim::ui::HostWindows> windows_;
	std::vector<std::string> ran_;
};
