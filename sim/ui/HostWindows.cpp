/*
 * Holds the settings, console and telemetry windows and the automation. F2, F6 and F4 toggle the
 * windows. As a frame participant from construction to destruction, it has the host's frame hooks
 * passed on to the automation.
 */
#include "sim/ui/HostWindows.h"

#include <imgui.h>

#include "sim/host/Host.h"
#include "sim/render/BackendKeys.h"

namespace sim::ui {

HostWindows::HostWindows(Host& host, std::function<void()> runFrame)
	: host_(host), settings_(host), console_(host), telemetry_(host), automation_(settings_, std::move(runFrame)) {
	host_.addFrameParticipant(this);
}

HostWindows::~HostWindows() {
	host_.removeFrameParticipant(this);
}

bool HostWindows::takesKeys() const {
	// The console's own state covers the frames before Dear ImGui reports that its line wants
	// text.
	return ImGui::GetIO().WantTextInput || console_.hasKeyboard();
}

void HostWindows::beforeNewFrame() {
	automation_.beforeNewFrame();
}

void HostWindows::drawWindows() {
	// The window's backend reports keys by SDL scancode; headless, no key
	// is ever down here.
	if (ImGui::IsKeyPressed(render::backend_keys::kF2, false)) {
		settings_.setShown(!settings_.shown());
	}
	if (ImGui::IsKeyPressed(render::backend_keys::kF6, false)) {
		console_.setShown(!console_.shown());
	}
	if (ImGui::IsKeyPressed(render::backend_keys::kF4, false)) {
		telemetry_.setShown(!telemetry_.shown());
	}
	settings_.draw();
	console_.draw();
	telemetry_.draw();
}

void HostWindows::afterFrame() {
	automation_.afterFrame();
}

} // namespace sim::ui
