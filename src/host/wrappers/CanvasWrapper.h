#pragma once
#include <cstdint>
#include <string>

#include "src/host/HostApi.h"
#include "src/host/wrappers/ImageWrapper.h"
#include "src/host/wrappers/WrapperStructs.h"

// 2-D drawing over the game view for one frame: pixels, origin top-left, y down.
class HOST_API CanvasWrapper {
public:
	explicit CanvasWrapper(std::uintptr_t canvas) : memory_address(canvas) {}

	void SetColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
	void SetPosition(Vector2 position);
	void DrawTexture(ImageWrapper* image, float scale);
	// The font is 7 pixels wide per character at scale 1.
	void DrawString(std::string text, float xScale = 1, float yScale = 1);
	void DrawLine(Vector2 start, Vector2 end);

	std::uintptr_t memory_address;
};
