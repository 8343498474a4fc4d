#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/ui/ArenaTab.h"
#include "sim/ui/DrivesTab.h"
#include "sim/ui/PresetsTab.h"

struct ImGuiWindow;
using ImGuiID = unsigned int;

namespace BakkesMod::Plugin {
class PluginSettingsWindow;
}

namespace sim::ui {

// The host's settings UI: one window, one tab per plug-in settings page,
// titled by the page's name, and the host's own "Presets" and "Drives" tabs. While shown,
// the page of the selected tab is drawn once per frame by calling the
// plug-in's RenderSettings inside it.
class SettingsWindow {
public:
	explicit SettingsWindow(Host& host) : host_(host), presets_(host), drives_(host), arena_(host) {}

	// Where the pages come from: the host's loaded plug-ins, unless a test
	// shows pages of its own.
	using PageSource = std::function<std::vector<Host::SettingsPage>()>;
	void setPageSource(PageSource source) { pageSource_ = std::move(source); }

	bool shown() const { return shown_; }
	void setShown(bool shown) { shown_ = shown; }

	// Render thread, between NewFrame and Render.
	void draw();

	// What the last frame drew of a plug-in page; the page's items hash
	// their ids from rootSeed, in window.
	struct DrawnPage {
		bool drawn = false;
		std::string title;
		ImGuiWindow* window = nullptr;
		ImGuiID rootSeed = 0;
	};
	const DrawnPage& lastPage() const { return lastPage_; }

	// Records the text of every page drawn (labels, values, help texts,
	// tooltips) through Dear ImGui's own logging, for page automation.
	void setTextCapture(bool on) { captureText_ = on; }
	// The text of the page in the last frame; empty when none was drawn.
	const std::string& lastPageText() const { return lastPageText_; }
	// What the host itself wrote in the window in the last frame: the line of
	// help above a plug-in page, or the presets tab.
	const std::string& lastHostText() const { return lastHostText_; }

	// The line of help above every plug-in page.
	static constexpr const char* kTypingHelp = "Double-click or ctrl+click a value to type a number; Enter sets it.";

	// The tab after the plug-in pages.
	PresetsTab& presets() { return presets_; }
	// Selects the presets tab in the next frame; its contents show from the one after.
	void selectPresets() { selectPresets_ = true; }
	// The tab after the presets: the recorded drives.
	DrivesTab& drives() { return drives_; }
	void selectDrives() { selectDrives_ = true; }
	// The tab after the drives: the arena and the tracks.
	ArenaTab& arena() { return arena_; }
	void selectArena() { selectArena_ = true; }

private:
	void drawPage(const std::string& title, BakkesMod::Plugin::PluginSettingsWindow& page);
	// Runs draw; while text is captured, what it drew is added to `into`.
	template <class Draw>
	void logged(std::string& into, Draw&& draw);

	Host& host_;
	PageSource pageSource_;
	bool shown_ = false;
	bool captureText_ = false;
	DrawnPage lastPage_;
	float labelRoom_ = 0.0f; // pixels right of the fields, for their labels
	std::string lastPageText_;
	std::string lastHostText_;
	PresetsTab presets_;
	bool selectPresets_ = false;
	DrivesTab drives_;
	bool selectDrives_ = false;
	ArenaTab arena_;
	bool selectArena_ = false;
};

} // namespace sim::ui
