#include "sim/render/Screenshot.h"

#include "sim/platform/Platform.h"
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
	writePicture(file, png);
}

void writePicture(const std::filesystem::path& file, std::string_view bytes) {
	// A device or a pipe named as the picture is written to as it is: only a
	// file can be put in place of another.
	std::error_code ec;
	const auto status = std::filesystem::status(file, ec);
	if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
		writeWholeFile(file, bytes);
		return;
	}
	// Beside it, so that the rename stays on one disk; renamed over the name
	// once whole, so that a full disk or a stopped run leaves nothing under
	// it, or the picture that was there.
	std::filesystem::path partial = file;
	partial.replace_filename("." + file.filename().string() + ".partial");
	try {
		writeWholeFile(partial, bytes);
		platform::replaceFile(partial, file);
	} catch (const Refused& e) {
		platform::removeFile(partial);
		// Told by the name asked for, not the temporary one.
		std::string message = e.what();
		if (const std::size_t at = message.find(partial.string()); at != std::string::npos) {
			message.replace(at, partial.string().size(), file.string());
		}
		throw Refused(message);
	}
}

} // namespace sim::render
