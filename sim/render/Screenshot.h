#pragma once
#include <filesystem>
#include <string>

namespace sim::render {

// Reads the bound framebuffer (OpenGL current) and writes it as an opaque PNG,
// top row first. The reason on failure.
bool writeFramebufferPng(const std::filesystem::path& file, int width, int height, std::string& error);

} // namespace sim::render
