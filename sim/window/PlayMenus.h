#pragma once
#include <string>

#include "sim/host/FrameParticipant.h"

namespace sim {
class Host;
}

namespace sim::render {

// What a player finds on Escape and F1: the pause menu (resume, reset the
// car, quit) and the help listing every key of the key table. Render
// thread: the window asks after each frame what the menu was asked to do.
class PlayMenus : public FrameParticipant {
public:
	explicit PlayMenus(Host& host);
	~PlayMenus() override;
	PlayMenus(const PlayMenus&) = delete;
	PlayMenus& operator=(const PlayMenus&) = delete;

	void drawWindows() override;

	bool paused() const { return paused_; }
	void setPaused(bool paused) {
		raise_ = paused && !paused_;
		paused_ = paused;
	}
	bool helpShown() const { return helpShown_; }
	void setHelpShown(bool shown) { helpShown_ = shown; }

	enum class Request { None, Reset, Quit };
	// What the pause menu's buttons asked for since the last call.
	Request takeRequest();

private:
	Host& host_;
	bool paused_ = false;
	bool helpShown_ = false;
	bool raise_ = false; // the menu goes in front of every window when it opens
	Request request_ = Request::None;
};

} // namespace sim::render
