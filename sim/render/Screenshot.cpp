#include "sim/render/Screenshot.h"

#include "sim/platform/WholeFile.h"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

namespace sim::render {

void writeFramebufferPng(const std::filesystem::path& file, int width, int height) {
	if (width <= 0 || height <= 0) {
		throw Refused("the frame has no pixels");
	}
	const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
	std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	if (glGetError() != GL_NO_ERROR) {
		throw Refused("cannot read the frame back from OpenGL");
	}
	// OpenGL's rows run bottom to top.
	std::vector<unsigned char> flipped(pixels.size());
	for (int row = 0; row < height; ++row) {
		std::memcpy(&flipped[static_cast<std::size_t>(row) * rowBytes],
			&pixels[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
	}
	// What a person sees has no transparency.
	for (std::size_t at = 3; at < flipped.size(); at += 4) {
		flipped[at] = 255;
	}
	// Encoded in memory and written with every write checked: the library's
	// own file writing does not tell of a full disk.
	std::string png;
	const auto append = [](void* context, void* data, int size) {
		static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
	};
	if (stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(rowBytes)) == 0) {
		throw Refused("cannot encode the frame as PNG");
	}
	writeWholeFile(file, png);
}

} // namespace sim::render
