#pragma once
#include <memory>
#include <string>

#include "src/host/HostApi.h"
#include "src/host/wrappers/WrapperStructs.h"

// A PNG picture for the canvas.
class HOST_API ImageWrapper {
public:
	ImageWrapper(std::string path, bool canvasLoad = false, bool imguiLoad = false);
	~ImageWrapper();
	ImageWrapper(const ImageWrapper&) = delete;
	ImageWrapper& operator=(const ImageWrapper&) = delete;

	// Reads the picture; false when it is missing or not a PNG.
	bool LoadForCanvas();
	// (0, 0) until the picture has loaded.
	Vector2 GetSize() const;

private:
	// The host's picture; only the canvas that draws it looks inside.
	friend class CanvasWrapper;
	struct Impl;
	std::unique_ptr<Impl> impl_;
};
