#pragma once
#include <filesystem>
#include <string_view>

#include "sim/text/Refused.h"

namespace sim::render {

// Reads the bound framebuffer (OpenGL current) and writes it as an opaque PNG,
// top row first; Refused with the reason.
void writeFramebufferPng(const std::filesystem::path& file, int width, int height);

// Writes a picture's bytes to a temporary file beside file and renames it
// over file once whole: a disk that fills up leaves nothing under the name
// (or the picture that was there). A device named as file is written as it
// is. Refused with the reason, naming file.
void writePicture(const std::filesystem::path& file, std::string_view bytes);

} // namespace sim::render
