#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "sim/host/Canvas.h"
#include "sim/render/GameEffects.h"
#include "sim/render/GameView.h"
#include "sim/render/Hud.h"
#include "sim/render/ViewCamera.h"
#include "sim/text/Refused.h"

struct ImGuiContext;

namespace sim {
class Host;
}

namespace sim::render {

class GlBackend;
class OffscreenContext;
class SceneRenderer;
class TextureRegistry;

// Owns the host's Dear ImGui context and draws one frame at a time on the
// render thread: game view, plug-in canvas, host windows. Frames are built
// without OpenGL; once a context exists (the window's, or an offscreen one
// made for the first screenshot) each frame is also drawn with it.
class FrameRenderer {
public:
	explicit FrameRenderer(Host& host, int width = 1280, int height = 720);
	~FrameRenderer();
	FrameRenderer(const FrameRenderer&) = delete;
	FrameRenderer& operator=(const FrameRenderer&) = delete;

	// The renderer of this process, if one exists; for script commands.
	static FrameRenderer* active();

	// One frame. Frames are deterministic: fixed display size and time step,
	// unless the window feeds real time (setLiveTiming).
	void frame();
	// Writes the last frame as a person sees it; needs OpenGL (offscreen is
	// made on first use). Refused with the reason.
	void screenshot(const std::filesystem::path& file);

	// The window's OpenGL context is current on this thread; frames draw into
	// its default framebuffer from now on. Refused when OpenGL does not start.
	void attachWindowGl();
	// Before the window's context goes away.
	void detachGl();
	// The window feeds display size and time step through the SDL backend.
	void setLiveTiming(bool live) { liveTiming_ = live; }
	void setSize(int width, int height);

	// What draws the run's ghosts (none: no ghosts); set before its frames.
	void setGhostSource(GhostSource ghosts) { ghosts_ = std::move(ghosts); }

	// How the game view looks at the arena from above (the minimap, the
	// arena camera); render thread.
	Camera& camera() { return camera_; }
	// Which camera fills the frame and how it follows the car; render thread.
	ViewCamera& viewCamera() { return viewCamera_; }
	// What the player has switched on (the racing line, the frames a
	// second); render thread.
	ViewOptions& options() { return options_; }
	// Where the last frame's 3-D view looked from.
	const CameraPose& lastPose() const { return lastPose_; }
	ImGuiContext* context() const { return context_; }
	int width() const { return width_; }
	int height() const { return height_; }

private:
	void drawWithGl();
	void makeGlCurrent();
	void startGl();
	void takeNotice(float seconds);

	Host& host_;
	GhostSource ghosts_;
	ImGuiContext* context_ = nullptr;
	int width_;
	int height_;
	bool liveTiming_ = false;
	bool windowGl_ = false;
	long framesBuilt_ = 0;
	CanvasFrame lastCanvas_;
	Camera camera_;
	ViewCamera viewCamera_;
	ViewOptions options_;
	GameEffects effects_;
	// What the last frame showed, for drawing it in 3-D then or later.
	GameViewSnapshot lastScene_;
	ViewOptions lastOptions_;
	CameraPose lastPose_;
	bool lastIn3d_ = false;
	HudNotice notice_;
	unsigned long noticesSeen_ = 0;
	std::unique_ptr<TextureRegistry> textures_;
	std::unique_ptr<GlBackend> gl_;
	std::unique_ptr<SceneRenderer> scene_;
	std::unique_ptr<OffscreenContext> offscreen_;
};

} // namespace sim::render
