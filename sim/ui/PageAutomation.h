#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

namespace sim::ui {

class ItemPath;
class SettingsWindow;

// A page item that a script named was not drawn, or cannot take the action.
struct PageActionFailed : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// Works the settings page the way a person does, through Dear ImGui's own
// input: activation for presses, the mouse for hovering, ctrl+click and
// typing for values. Headless and deterministic.
//
// Every action runs the frames it needs itself, on the render thread, and
// is complete when it returns; each of those frames is a whole frame
// (drawables, page, speed graph clock), exactly as sim_frame draws one:
//   open/close  1 frame: the section's state is set, and the frame shows it
//   click       1 frame: the item is pressed in it
//   hover       1 frame, plus 1 to find the item's rectangle (and 1 more
//               when the page must first scroll it into view); the mouse
//               stays there, so later frames keep showing its tooltip
//   input       as hover to find it, then 5: ctrl+click, ctrl+A, typing,
//               Enter down, Enter up; the mouse stays over the field
// The item is looked up in the first of these frames (as nav focus, which
// tells whether the id was drawn and where); a path that names nothing drawn
// fails there, and the action was aimed at an id nobody drew, so nothing
// else happened.
class PageAutomation {
public:
	PageAutomation(SettingsWindow& settings, std::function<void()> runFrame)
		: settings_(settings), runFrame_(std::move(runFrame)) {}

	void setOpen(const std::string& path, bool open);
	void click(const std::string& path);
	void hover(const std::string& path);
	void input(const std::string& path, const std::string& text);
	// The text of the page in the last frame, tooltips included.
	std::string pageText() const;

	// Called around every frame by the host windows.
	void beforeNewFrame();
	void afterFrame();

private:
	struct Located {
		ImGuiID id;
		ImRect rect;
	};
	// Finds the item in a frame of its own.
	Located locate(const ItemPath& path);
	// As locate, and scrolls the page until the whole item is in view.
	Located locateInView(const ItemPath& path);
	ImGuiID idOf(const ItemPath& path) const;
	void runFrame();
	[[noreturn]] void notDrawn(const ItemPath& path) const;

	SettingsWindow& settings_;
	std::function<void()> runFrame_;

	// Input for the next frame.
	struct NextFrame {
		ImGuiID focus = 0;
		ImGuiID activate = 0;
		bool ctrl = false;
		bool mouseDown = false;
		bool selectAllKey = false;
		bool enterKey = false;
		std::string characters;
	};
	NextFrame next_;
	bool driving_ = false;
	// Once a script has moved the mouse it stays where it was put.
	std::optional<ImVec2> mouse_;

	// What the last frame said about the focused item.
	bool focusedDrawn_ = false;
	ImRect focusedRect_;
};

} // namespace sim::ui
