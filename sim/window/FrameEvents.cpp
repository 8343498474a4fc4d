/*
 * Queues SDL events and hands them to the caller's handler in order. A frame stops at the first
 * key, mouse-button or pad-button event whose key or button has already changed in that frame.
 * startFrame clears the per-frame set and then drains the queue, while add appends and then
 * drains. When the host is not ready, only quit events are handed on.
 */
#include "sim/window/FrameEvents.h"

namespace sim::render {

FrameEvents::Change FrameEvents::changeOf(const SDL_Event& event) {
	switch (event.type) {
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		// A held key's repeats change nothing.
		if (event.key.repeat != 0) {
			return {};
		}
		return {1, static_cast<int>(event.key.keysym.scancode)};
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		return {2, event.button.button};
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
		return {3, event.cbutton.button};
	default:
		return {};
	}
}

void FrameEvents::startFrame(const std::function<void(const SDL_Event&)>& handle, bool ready) {
	changed_.clear();
	handOn(handle, ready);
}

void FrameEvents::add(const SDL_Event& event, const std::function<void(const SDL_Event&)>& handle, bool ready) {
	waiting_.push_back(event);
	handOn(handle, ready);
}

void FrameEvents::handOn(const std::function<void(const SDL_Event&)>& handle, bool ready) {
	// Quitting never waits.
	if (!ready) {
		for (const SDL_Event& event : waiting_) {
			if (event.type == SDL_QUIT) {
				handle(event);
			}
		}
		// Quit events are removed once handed on, so a later drain does not hand them on again.
		std::erase_if(waiting_, [](const SDL_Event& event) { return event.type == SDL_QUIT; });
		return;
	}
	while (!waiting_.empty()) {
		const SDL_Event event = waiting_.front();
		const Change change = changeOf(event);
		// A key pressed and released in one frame: the press is inserted and handled. The release
		// then finds the same key already in changed_ and waits, along with every event behind it,
		// for the next frame.
		if (change.kind != 0 && !changed_.insert(change).second) {
			return;
		}
		waiting_.pop_front();
		handle(event);
	}
}

} // namespace sim::render
