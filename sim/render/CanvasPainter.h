#pragma once
#include <imgui.h>

#include "sim/host/Canvas.h"
#include "sim/render/TextureRegistry.h"

namespace sim::render {

// Draws what plug-ins drew on the canvas, in their order, over the game view.
// Lines are 2 pixels wide so that a needle reads at any dial size.
void paintCanvas(ImDrawList& list, const CanvasFrame& frame, TextureRegistry& textures);

} // namespace sim::render
