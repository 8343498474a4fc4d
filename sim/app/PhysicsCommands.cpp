#include "ScriptCommands.h"

namespace sim::app {
// Commands arrive with the driving model.
void addPhysicsCommands(CommandTable&) {}
} // namespace sim::app
