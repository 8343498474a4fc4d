#include "sim/ui/SettingsWindow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

#include "sim/host/Host.h"
#include "src/host/plugin/PluginSettingsWindow.h"

namespace sim::ui {

namespace {

const ImVec2 kWindowPosition(40.0f, 20.0f);
// Short enough that the car behind it, low in the middle, stays in view,
// and clear of the console below it.
const ImVec2 kWindowSize(1000.0f, 370.0f);
// However long the labels, the fields keep some of the width.
constexpr float kMostLabelShare = 0.6f;

// Dear ImGui hands the finished log to the clipboard function; while a page
// is drawn that function is this one, so the text lands in our string
// instead of the system clipboard.
void keepLogText(void* userData, const char* text) {
	*static_cast<std::string*>(userData) = text;
}

} // namespace

template <class Draw>
void SettingsWindow::logged(std::string& into, Draw&& draw) {
	if (!captureText_) {
		draw();
		return;
	}
	std::string text;
	ImGuiIO& io = ImGui::GetIO();
	const auto clipboardWriter = io.SetClipboardTextFn;
	void* const clipboardData = io.ClipboardUserData;
	io.SetClipboardTextFn = &keepLogText;
	io.ClipboardUserData = &text;
	// Depth 0: logging must not open the page's collapsed sections.
	ImGui::LogToClipboard(0);
	draw();
	// A tooltip ends the log early (End of a top-level window); then this
	// finds nothing more to finish.
	ImGui::LogFinish();
	io.SetClipboardTextFn = clipboardWriter;
	io.ClipboardUserData = clipboardData;
	into += text;
}

void SettingsWindow::draw() {
	lastPage_ = DrawnPage{};
	lastPageText_.clear();
	lastHostText_.clear();
	if (!shown_) {
		presets_.hidden();
		drives_.hidden();
		arena_.hidden();
		return;
	}

	ImGui::SetNextWindowPos(kWindowPosition, ImGuiCond_FirstUseEver);
	ImGui::SetNextWindowSize(kWindowSize, ImGuiCond_FirstUseEver);
	// Opaque: the game behind would make its text hard to read.
	ImGui::SetNextWindowBgAlpha(1.0f);
	if (ImGui::Begin("Settings", &shown_)) {
		if (ImGui::BeginTabBar("Plug-in pages")) {
			for (const Host::SettingsPage& page : pageSource_ ? pageSource_() : host_.settingsPages()) {
				// The plug-in name keeps tabs apart when two pages share a title.
				const std::string tabLabel = page.title + "##" + page.pluginName;
				if (ImGui::BeginTabItem(tabLabel.c_str())) {
					// The page's own help texts are the plug-in's; how to type a
					// value is the host's to say, for every page alike.
					logged(lastHostText_, [] { ImGui::TextDisabled("%s", kTypingHelp); });
					drawPage(page.title, *page.window);
					ImGui::EndTabItem();
				}
			}
			const ImGuiTabItemFlags presetsFlags =
				std::exchange(selectPresets_, false) ? ImGuiTabItemFlags_SetSelected : 0;
			if (ImGui::BeginTabItem("Presets", nullptr, presetsFlags)) {
				logged(lastHostText_, [this] { presets_.draw(); });
				ImGui::EndTabItem();
			} else {
				presets_.hidden();
			}
			const ImGuiTabItemFlags drivesFlags =
				std::exchange(selectDrives_, false) ? ImGuiTabItemFlags_SetSelected : 0;
			if (ImGui::BeginTabItem("Drives", nullptr, drivesFlags)) {
				logged(lastHostText_, [this] { drives_.draw(); });
				ImGui::EndTabItem();
			} else {
				drives_.hidden();
			}
			const ImGuiTabItemFlags arenaFlags = std::exchange(selectArena_, false) ? ImGuiTabItemFlags_SetSelected : 0;
			if (ImGui::BeginTabItem("Arena", nullptr, arenaFlags)) {
				logged(lastHostText_, [this] { arena_.draw(); });
				ImGui::EndTabItem();
			} else {
				arena_.hidden();
			}
			ImGui::EndTabBar();
		}
	}
	ImGui::End();
}

void SettingsWindow::drawPage(const std::string& title, BakkesMod::Plugin::PluginSettingsWindow& page) {
	ImGuiWindow* imguiWindow = ImGui::GetCurrentWindow();
	lastPage_ = DrawnPage{true, title, imguiWindow, imguiWindow->IDStack.back()};

	// Fields end short of the right edge by the room their labels need. The
	// room starts at Dear ImGui's own share and grows by what the widest row
	// reached past the edge in the frame before, so that every label shows
	// at any window width.
	const float available = ImGui::GetContentRegionAvail().x;
	const float room = std::clamp(std::max(labelRoom_, available * 0.35f), 0.0f, available * kMostLabelShare);
	ImGui::PushItemWidth(-room);
	logged(lastPageText_, [&page] { page.RenderSettings(); });
	ImGui::PopItemWidth();
	const float overflow = imguiWindow->DC.CursorMaxPos.x - imguiWindow->WorkRect.Max.x;
	if (overflow > 0.5f) {
		labelRoom_ = room + overflow;
	}
}

} // namespace sim::ui
