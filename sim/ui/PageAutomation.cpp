#include "sim/ui/PageAutomation.h"

#include "sim/render/BackendKeys.h"
#include "sim/ui/ItemPath.h"
#include "sim/ui/SettingsWindow.h"

namespace sim::ui {

namespace {

// Without a window no backend maps keys; use the scancodes the SDL backend
// would, so that both ways of running agree.
int keyIndex(ImGuiKey key, int scancode) {
	ImGuiIO& io = ImGui::GetIO();
	if (io.KeyMap[key] < 0) {
		io.KeyMap[key] = scancode;
	}
	return io.KeyMap[key];
}

ItemPath parsePath(const std::string& path) {
	try {
		return ItemPath(path);
	} catch (const std::invalid_argument& e) {
		throw PageActionFailed(e.what());
	}
}

} // namespace

void PageAutomation::runFrame() {
	// From the first action on, the automation owns mouse and keys; before
	// it, a window's own input is left alone.
	driving_ = true;
	runFrame_();
}

ImGuiID PageAutomation::idOf(const ItemPath& path) const {
	const SettingsWindow::DrawnPage& page = settings_.lastPage();
	if (!page.drawn) {
		throw PageActionFailed("no settings page was drawn in the last frame, so there is no \"" + path.text()
			+ "\" (sim_settings show, then sim_frame)");
	}
	return path.id(page.rootSeed);
}

void PageAutomation::notDrawn(const ItemPath& path) const {
	throw PageActionFailed(
		"no item \"" + path.text() + "\" was drawn on the page \"" + settings_.lastPage().title + "\"");
}

void PageAutomation::beforeNewFrame() {
	ImGuiIO& io = ImGui::GetIO();
	const SettingsWindow::DrawnPage& page = settings_.lastPage();
	if (next_.focus != 0 && page.window != nullptr) {
		// A window that just appeared asks for its first item to be focused;
		// that request would replace ours in this frame.
		ImGuiContext& g = *ImGui::GetCurrentContext();
		g.NavInitRequest = false;
		g.NavInitResultId = 0;
		ImGui::SetFocusID(next_.focus, page.window);
	}
	if (next_.activate != 0) {
		ImGui::ActivateItem(next_.activate);
	}
	if (!driving_) {
		return;
	}
	if (mouse_) {
		io.MousePos = *mouse_;
	}
	io.MouseDown[0] = next_.mouseDown;
	io.KeyCtrl = next_.ctrl;
	io.KeysDown[keyIndex(ImGuiKey_A, render::backend_keys::kA)] = next_.selectAllKey;
	io.KeysDown[keyIndex(ImGuiKey_Enter, render::backend_keys::kEnter)] = next_.enterKey;
	if (!next_.characters.empty()) {
		io.AddInputCharactersUTF8(next_.characters.c_str());
	}
}

void PageAutomation::afterFrame() {
	const ImGuiContext& g = *ImGui::GetCurrentContext();
	const SettingsWindow::DrawnPage& page = settings_.lastPage();
	focusedDrawn_ = next_.focus != 0 && page.drawn && g.NavIdIsAlive && g.NavId == next_.focus;
	if (focusedDrawn_) {
		focusedRect_ = ImGui::WindowRectRelToAbs(page.window, page.window->NavRectRel[ImGuiNavLayer_Main]);
	}
	next_ = NextFrame{};
}

PageAutomation::Located PageAutomation::locate(const ItemPath& path) {
	const ImGuiID id = idOf(path);
	next_.focus = id;
	runFrame();
	if (!focusedDrawn_) {
		notDrawn(path);
	}
	return {id, focusedRect_};
}

PageAutomation::Located PageAutomation::locateInView(const ItemPath& path) {
	Located item = locate(path);
	ImGuiWindow* window = settings_.lastPage().window;
	if (!window->InnerClipRect.Contains(item.rect)) {
		// The scroll applies in the next frame, which then tells where the
		// item has moved to.
		ImGui::ScrollToBringRectIntoView(window, item.rect);
		item = locate(path);
	}
	return item;
}

void PageAutomation::setOpen(const std::string& pathText, bool open) {
	const ItemPath path = parsePath(pathText);
	const ImGuiID id = idOf(path);
	ImGuiStorage& storage = settings_.lastPage().window->StateStorage;
	const int before = storage.GetInt(id, 0);
	storage.SetInt(id, open ? 1 : 0);
	next_.focus = id;
	runFrame();
	if (!focusedDrawn_) {
		storage.SetInt(id, before);
		notDrawn(path);
	}
}

void PageAutomation::click(const std::string& pathText) {
	const ItemPath path = parsePath(pathText);
	const ImGuiID id = idOf(path);
	next_.focus = id;
	next_.activate = id;
	runFrame();
	if (!focusedDrawn_) {
		notDrawn(path);
	}
}

void PageAutomation::hover(const std::string& pathText) {
	const Located item = locateInView(parsePath(pathText));
	mouse_ = item.rect.GetCenter();
	runFrame();
}

void PageAutomation::input(const std::string& pathText, const std::string& text) {
	const ItemPath path = parsePath(pathText);
	const Located item = locateInView(path);
	if (item.rect.GetHeight() > item.rect.GetWidth()) {
		// A click anywhere on a vertical slider sets its value, and this
		// Dear ImGui gives vertical sliders no typed entry.
		throw PageActionFailed("\"" + path.text()
			+ "\" is a vertical slider, which takes no typed value; set its "
			  "setting on the console instead");
	}
	mouse_ = item.rect.GetCenter();
	next_.ctrl = true;
	next_.mouseDown = true;
	runFrame();
	if (!ImGui::TempInputIsActive(item.id)) {
		runFrame(); // let the mouse button go
		throw PageActionFailed("\"" + path.text() + "\" took a ctrl+click but opened no text entry: not a drag field");
	}
	next_.ctrl = true;
	next_.selectAllKey = true;
	runFrame();
	next_.characters = text;
	runFrame();
	next_.enterKey = true;
	runFrame();
	runFrame();
}

std::string PageAutomation::pageText() const {
	return settings_.lastPageText();
}

} // namespace sim::ui
