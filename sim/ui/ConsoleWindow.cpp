#include "sim/ui/ConsoleWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "sim/host/Host.h"
#include "sim/trace/Trace.h"

namespace sim::ui {

namespace {

// Along the bottom of the frame, wide enough that the plug-in's messages
// fit on a line or two.
constexpr float kMargin = 40.0f;
constexpr float kWindowWidth = 1200.0f;
constexpr float kWindowHeight = 300.0f;
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);
// Dear ImGui gives a field the keyboard in the frame after it is asked to.
constexpr int kOpeningFrames = 3;

bool startsWith(const std::string& text, const std::string& start) {
	return text.compare(0, start.size(), start) == 0;
}

} // namespace

void ConsoleWindow::setShown(bool shown) {
	if (shown && !shown_) {
		focusInput_ = true;
		openingFrames_ = kOpeningFrames;
	}
	shown_ = shown;
}

void ConsoleWindow::submit(const std::string& line) {
	if (line.empty()) {
		return;
	}
	if (history_.empty() || history_.back() != line) {
		history_.push_back(line);
	}
	historyPosition_ = history_.size();
	// Console lines belong to the game thread; the render thread only hands
	// them over, to run with the next tick like any Execute work.
	Host& host = host_;
	host.print("> " + line);
	if (commandRunner_ && line.rfind("sim_", 0) == 0) {
		host.execute({0, [runner = commandRunner_, line] { runner(line); }});
		return;
	}
	host.execute({0, [&host, line] {
					  trace::Trace::get().marker("console", "line", line);
					  host.console(line);
				  }});
}

std::string ConsoleWindow::complete(const std::string& text) {
	const std::size_t wordStart = text.find_last_of(" ;") == std::string::npos ? 0 : text.find_last_of(" ;") + 1;
	const std::string word = text.substr(wordStart);
	std::vector<std::string> candidates;
	for (const std::string& name : host_.variables().names()) {
		const ConsoleVariable* variable = host_.variables().find(name);
		if (variable && variable->searchable && startsWith(name, word)) {
			candidates.push_back(name);
		}
	}
	if (candidates.empty()) {
		return text;
	}
	if (candidates.size() == 1) {
		return text.substr(0, wordStart) + candidates.front() + ' ';
	}

	std::string common = candidates.front();
	for (const std::string& name : candidates) {
		const auto [mismatch, unused] = std::mismatch(common.begin(), common.end(), name.begin(), name.end());
		common.erase(mismatch, common.end());
	}
	std::string listed;
	for (const std::string& name : candidates) {
		listed += (listed.empty() ? "" : "  ") + name;
	}
	host_.print(listed);
	return text.substr(0, wordStart) + common;
}

std::string ConsoleWindow::historyStep(bool back) {
	if (history_.empty()) {
		return {};
	}
	if (back && historyPosition_ > 0) {
		--historyPosition_;
	}
	if (!back && historyPosition_ < history_.size()) {
		++historyPosition_;
	}
	return historyPosition_ < history_.size() ? history_[historyPosition_] : std::string();
}

bool ConsoleWindow::takeTypedText(const std::string& text) {
	if (!shown_ || !inputActive_ || !WideCharacters::anyIn(text)) {
		return false;
	}
	ImGui::GetIO().AddInputCharactersUTF8(wide_.standIn(text).c_str());
	return true;
}

int ConsoleWindow::onInputEvent(ImGuiInputTextCallbackData* data) {
	auto* console = static_cast<ConsoleWindow*>(data->UserData);
	std::string replacement;
	if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
		replacement = console->wide_.standIn(
			console->complete(console->wide_.restore(std::string(data->Buf, static_cast<std::size_t>(data->CursorPos)))));
		replacement += std::string(data->Buf + data->CursorPos);
	} else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
		if (data->EventKey != ImGuiKey_UpArrow && data->EventKey != ImGuiKey_DownArrow) {
			return 0;
		}
		replacement = console->wide_.standIn(console->historyStep(data->EventKey == ImGuiKey_UpArrow));
	} else {
		return 0;
	}
	data->DeleteChars(0, data->BufTextLen);
	data->InsertChars(0, replacement.c_str());
	return 0;
}

void ConsoleWindow::draw() {
	if (!shown_) {
		inputActive_ = false;
		openingFrames_ = 0;
		return;
	}
	const ImVec2 display = ImGui::GetIO().DisplaySize;
	const float width = std::min(kWindowWidth, std::max(display.x - 2 * kMargin, 200.0f));
	const float height = std::min(kWindowHeight, std::max(display.y * 0.5f, 120.0f));
	ImGui::SetNextWindowPos(ImVec2((display.x - width) * 0.5f, std::max(display.y - height - 20.0f, 0.0f)),
		ImGuiCond_FirstUseEver);
	ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
	ImGui::SetNextWindowBgAlpha(1.0f);
	if (!ImGui::Begin("Console", &shown_)) {
		openingFrames_ = 0; // folded up, the line cannot take the keyboard
		ImGui::End();
		return;
	}
	const float inputHeight = ImGui::GetFrameHeightWithSpacing();
	ImGui::BeginChild("Output", ImVec2(0.0f, -inputHeight));
	// Long lines wrap at the window's edge instead of hiding past it.
	ImGui::PushTextWrapPos(0.0f);
	for (const ConsoleMessage& message : host_.consoleHistory()) {
		if (message.error) {
			ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
		}
		ImGui::TextUnformatted(message.text.c_str());
		if (message.error) {
			ImGui::PopStyleColor();
		}
	}
	ImGui::PopTextWrapPos();
	// Follow new output unless the user scrolled up to read.
	if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
		ImGui::SetScrollHereY(1.0f);
	}
	ImGui::EndChild();

	const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion
		| ImGuiInputTextFlags_CallbackHistory;
	ImGui::PushItemWidth(-1.0f);
	if (focusInput_) {
		ImGui::SetKeyboardFocusHere();
		focusInput_ = false;
	}
	const bool entered = ImGui::InputText("##line", input_, sizeof input_, flags, &ConsoleWindow::onInputEvent, this);
	inputActive_ = ImGui::IsItemActive();
	openingFrames_ = inputActive_ ? 0 : std::max(openingFrames_ - 1, 0);
	if (entered) {
		submit(wide_.restore(input_));
		input_[0] = '\0';
		wide_.forget();
		// Keep typing: Enter leaves the field, so take the focus back, and
		// what is typed meanwhile waits until the line has it again.
		ImGui::SetKeyboardFocusHere(-1);
		openingFrames_ = kOpeningFrames;
	}
	ImGui::PopItemWidth();
	ImGui::End();
}

} // namespace sim::ui
