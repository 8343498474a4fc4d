#pragma once
#include <imgui.h>

#include "sim/render/TextureRegistry.h"

namespace sim::render {

// Dear ImGui's OpenGL 3 renderer, fed with draw data whose texture ids are
// ours (see TextureRegistry) and turned into OpenGL names just for the draw.
class GlBackend {
public:
	// With an OpenGL 3.3 context current. False when the backend cannot start.
	bool start(TextureRegistry& textures);
	// With the same context current.
	void stop(TextureRegistry& textures);
	bool started() const { return started_; }

	// Clears the bound framebuffer and draws the frame into it.
	void draw(ImDrawData* drawData, int width, int height, TextureRegistry& textures);

private:
	bool started_ = false;
};

} // namespace sim::render
