#include "ScriptCommands.h"

namespace sim::app {
// Commands arrive with the renderer.
void addRenderCommands(CommandTable&) {}
} // namespace sim::app
