#pragma once
#include <filesystem>

#include "sim/text/Refused.h"

namespace sim::render {

// Reads the bound framebuffer (OpenGL current) and writes it as an opaque PNG,
// top row first; Refused with the reason.
void writeFramebufferPng(const std::filesystem::path& file, int width, int height);

} // namespace sim::render
