#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim/ui/WideCharacters.h"

struct ImGuiInputTextCallbackData;

namespace sim {
class Host;
}

namespace sim::ui {

// The host console as a window: what the console printed (long lines
// wrapped), and an input line with a history (up and down) and completion of
// setting names (tab). Each line entered is echoed, then handed to the game
// thread, where console lines run.
class ConsoleWindow {
public:
	explicit ConsoleWindow(Host& host) : host_(host) {}

	// Runs the sim_ lines typed here, on the game thread; without one they
	// go to the host console like any other line.
	using CommandRunner = std::function<void(const std::string& line)>;
	void setCommandRunner(CommandRunner runner) { commandRunner_ = std::move(runner); }

	bool shown() const { return shown_; }
	void setShown(bool shown);
	// Shown, and its input line not yet given the keyboard: the frame or two
	// between F6 and the line taking what is typed.
	bool opening() const { return shown_ && openingFrames_ > 0; }
	// Whether the input line has the keyboard or is about to: Dear ImGui
	// tells so itself only from the frame after.
	bool hasKeyboard() const { return shown_ && (inputActive_ || openingFrames_ > 0); }

	// Render thread, between NewFrame and Render.
	void draw();

	// Hands the line to the game thread and keeps it in the history.
	void submit(const std::string& line);
	// Completes the word that ends at the end of text with the names of
	// searchable settings: the whole name when one matches, else the longest
	// common start, and the candidates are printed.
	std::string complete(const std::string& text);
	// The line the history shows one step back (up) or forward.
	std::string historyStep(bool back);

	// Typed text with characters the input line could not keep as they are
	// (WideCharacters): while the line has the keyboard it takes such text
	// itself, in its place among what is typed, and the line entered holds
	// them as typed. True when taken. Render thread, before the frame.
	bool takeTypedText(const std::string& text);

private:
	static int onInputEvent(ImGuiInputTextCallbackData* data);

	Host& host_;
	CommandRunner commandRunner_;
	bool shown_ = false;
	bool focusInput_ = false;
	// Frames left to wait for the input line to take the keyboard; a line
	// that never does (another window took it) stops the wait.
	int openingFrames_ = 0;
	char input_[1024] = {};
	bool inputActive_ = false;
	WideCharacters wide_;
	std::vector<std::string> history_;
	// Position while browsing the history; history_.size() is the new line.
	std::size_t historyPosition_ = 0;
};

} // namespace sim::ui
