#pragma once
#include <string_view>

namespace sim {

// Whether Windows takes a file of this name for a device (CON, PRN, AUX,
// NUL, COM0-9, LPT0-9, in any case, whatever extension follows): such a
// file cannot be made there, and a folder carried over holding one breaks.
// A name that becomes a file is refused on every system.
bool isWindowsDeviceName(std::string_view name);

} // namespace sim
