/*
 * Shows the loaded plug-in's page in the host's settings window, with text capture on. Frames are
 * drawn by a renderer bound to the plug-in's ImGui context, and the page is worked through the
 * window's automation. SetUp draws one frame and drops its calls. TearDown releases the windows
 * and the renderer before the plug-in is unloaded.
 */
#include "tests/ui/PageFixture.h"

#include <algorithm>

#include "src/ui/PageState.h"
#include "src/ui/SpeedGraph.h"

void PageFixture::SetUp() {
	PluginFixture::SetUp();
	renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
	plugin().BindImGuiContext(reinterpret_cast<std::uintptr_t>(renderer_->context()));
	windows_ = std::make_unique<sim::ui::HostWindows>(host, [this] { renderer_->frame(); });
	// The window's only page is this plug-in's, under the name "brantel".
	settings().setPageSource([this] {
		return std::vector<sim::Host::SettingsPage>{{"brantel", plugin().GetSettingsName(), &plugin()}};
	});
	settings().setTextCapture(true);
	settings().setShown(true);
	// One frame is drawn so the page exists before a test works it; its calls are then dropped.
	frame();
	takeCalls();
}

void PageFixture::TearDown() {
	windows_.reset();
	renderer_.reset();
	PluginFixture::TearDown();
}

void PageFixture::frame(int count) {
	for (int i = 0; i < count; ++i) renderer_->frame();
}

void PageFixture::openAllSections() {
	page().setOpen("Basic", true);
	page().setOpen("Advanced", true);
	page().setOpen("Misc", true);
}

int PageFixture::configWritesAfterTick() {
	takeCalls();
	tick();
	const auto commands = commandsOf(takeCalls());
	// Calls made before the tick are dropped first, so only the writeconfig commands the tick's
	// closures issue are counted.
	return static_cast<int>(std::count(commands.begin(), commands.end(), "writeconfig"));
}
