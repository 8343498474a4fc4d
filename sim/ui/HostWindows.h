#pragma once
#include <functional>

#include "sim/host/FrameParticipant.h"
#include "sim/ui/ConsoleWindow.h"
#include "sim/ui/PageAutomation.h"
#include "sim/ui/SettingsWindow.h"
#include "sim/ui/TelemetryPanel.h"

namespace sim {
class Host;
}

namespace sim::ui {

// The host's own windows in every frame: the settings UI (F2), the live
// telemetry (F4) and the console (F6), plus the page automation that scripts drive.
class HostWindows : public FrameParticipant {
public:
	// runFrame draws one whole frame on the render thread; page automation
	// uses it for the frames its actions need.
	HostWindows(Host& host, std::function<void()> runFrame);
	~HostWindows() override;
	HostWindows(const HostWindows&) = delete;
	HostWindows& operator=(const HostWindows&) = delete;

	void beforeNewFrame() override;
	void drawWindows() override;
	void afterFrame() override;

	// Whether keys pressed now write text (a field has the keyboard, or the
	// console is opening and its line is about to have it) rather than drive.
	bool takesKeys() const;
	// Whether the windows can take the next event as it comes: not while the
	// console is opening, so that what is typed after F6 lands in its line.
	bool readyForEvents() const { return !console_.opening(); }

	SettingsWindow& settings() { return settings_; }
	ConsoleWindow& console() { return console_; }
	TelemetryPanel& telemetry() { return telemetry_; }
	PageAutomation& automation() { return automation_; }

private:
	Host& host_;
	SettingsWindow settings_;
	ConsoleWindow console_;
	TelemetryPanel telemetry_;
	PageAutomation automation_;
};

} // namespace sim::ui
