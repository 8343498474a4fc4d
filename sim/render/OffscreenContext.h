#pragma once
#include <memory>

#include "sim/text/Refused.h"

namespace sim::render {

// An OpenGL context with no display at all (Mesa's surfaceless EGL platform),
// drawing into a framebuffer object of a fixed size.
class OffscreenContext {
public:
	// Never null; Refused with the reason when the machine offers no such context.
	static std::unique_ptr<OffscreenContext> create(int width, int height);
	~OffscreenContext();
	OffscreenContext(const OffscreenContext&) = delete;
	OffscreenContext& operator=(const OffscreenContext&) = delete;

	// Makes the context current on the calling thread and binds its framebuffer.
	void makeCurrent();
	int width() const { return width_; }
	int height() const { return height_; }

private:
	OffscreenContext() = default;
	void* display_ = nullptr;
	void* context_ = nullptr;
	unsigned framebuffer_ = 0;
	unsigned colourBuffer_ = 0;
	unsigned depthBuffer_ = 0;
	int width_ = 0;
	int height_ = 0;
};

} // namespace sim::render
