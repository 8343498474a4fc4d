#pragma once
#include <filesystem>
#include <string>

struct ImGuiContext;

namespace sim {
class Host;
}

namespace sim::render {

// Owns the host's Dear ImGui context and draws one frame at a time on the
// render thread: game view, plug-in canvas, host windows.
class FrameRenderer {
public:
	explicit FrameRenderer(Host& host, int width = 1280, int height = 720);
	~FrameRenderer();
	FrameRenderer(const FrameRenderer&) = delete;
	FrameRenderer& operator=(const FrameRenderer&) = delete;

	// One frame. Frames are deterministic: fixed display size and time step.
	void frame();
	// Writes the last frame as a person sees it; needs OpenGL (offscreen is
	// made on first use). The reason on failure.
	bool screenshot(const std::filesystem::path& file, std::string& error);

	ImGuiContext* context() const { return context_; }
	int width() const { return width_; }
	int height() const { return height_; }

private:
	Host& host_;
	ImGuiContext* context_ = nullptr;
	int width_;
	int height_;
};

} // namespace sim::render
