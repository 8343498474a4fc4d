#pragma once
#include <SDL.h>

#include <deque>
#include <functional>
#include <set>
#include <utility>

namespace sim::render {

// The window's events handed on a frame at a time, none lost and none out of
// order. Dear ImGui reads a key or a mouse button as held or not once a
// frame, so a press and its release within one frame would never be seen:
// an event that changes a key or button already changed in this frame waits
// for the next, and every event after it waits behind it. While the host
// windows are not ready for what comes next (the console opening, its
// input line not yet given the keyboard) the events wait too.
class FrameEvents {
public:
	// Starts a frame: what waited is handed on first, as far as it may go.
	void startFrame(const std::function<void(const SDL_Event&)>& handle, bool ready);
	// An event just polled: handed on now, or after those waiting.
	void add(const SDL_Event& event, const std::function<void(const SDL_Event&)>& handle, bool ready);
	std::size_t waiting() const { return waiting_.size(); }

	// What an event changes that a frame can see only once: a key, a mouse
	// button, a pad button; none for any other event.
	struct Change {
		int kind = 0; // 0 none, 1 key, 2 mouse button, 3 pad button
		int code = 0;
		auto operator<=>(const Change&) const = default;
	};
	static Change changeOf(const SDL_Event& event);

private:
	void handOn(const std::function<void(const SDL_Event&)>& handle, bool ready);

	std::deque<SDL_Event> waiting_;
	std::set<Change> changed_;
};

} // namespace sim::render
