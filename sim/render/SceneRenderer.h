#pragma once
#include <memory>

#include "sim/render/GameView.h"
#include "sim/render/ViewCamera.h"

namespace sim::render {

// The game in 3-D with OpenGL 3.3 core: the arena's surface lit, with its
// markings and the goals in team colours, the balls, the cars with wheels
// and boost flames, the ghosts see-through with their trails, and a shadow
// under every ball and car. Made and used with one context current.
class SceneRenderer {
public:
	SceneRenderer();
	~SceneRenderer();
	SceneRenderer(const SceneRenderer&) = delete;
	SceneRenderer& operator=(const SceneRenderer&) = delete;

	// False when the shaders do not build (the reason in the log).
	bool start();
	// With the context current, before it goes away.
	void stop();
	bool started() const;
	// Into the bound framebuffer, over what is there; leaves blending,
	// culling and the depth test off, as Dear ImGui's renderer expects.
	void draw(const GameViewSnapshot& snapshot, const CameraPose& pose, int width, int height,
		const ViewOptions& options = {});

private:
	struct Gl;
	std::unique_ptr<Gl> gl_;
};

} // namespace sim::render
