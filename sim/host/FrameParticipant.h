#pragma once

namespace sim {

// Something of the host that takes part in every rendered frame on the render
// thread, in the host's Dear ImGui context: host windows, page automation.
class FrameParticipant {
public:
	virtual ~FrameParticipant() = default;
	// Before ImGui::NewFrame: queue input, activations, mouse position.
	virtual void beforeNewFrame() {}
	// Between NewFrame and Render, after the game view and the canvas.
	virtual void drawWindows() {}
	// After ImGui::Render.
	virtual void afterFrame() {}
};

} // namespace sim
