#include "ScriptCommands.h"

namespace sim::app {
// Commands arrive with the settings UI.
void addUiCommands(CommandTable&) {}
} // namespace sim::app
