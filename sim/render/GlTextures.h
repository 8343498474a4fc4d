#pragma once
#include "sim/host/Canvas.h"

namespace sim::render {

// OpenGL textures for canvas pictures, with a context current.
unsigned uploadTexture(const Picture& picture);
void deleteTexture(unsigned texture);

} // namespace sim::render
