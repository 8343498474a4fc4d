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

	// Draws the frame into the bound framebuffer, cleared first or over what
	// is there (the 3-D view).
	void draw(ImDrawData* drawData, int width, int height, TextureRegistry& textures, bool clear = true);

private:
	bool started_ = false;
};

} // namespace sim::render
