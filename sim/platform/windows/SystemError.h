#pragma once
#include <string>

namespace sim::platform {

// The system's own words for an error code of GetLastError().
std::string systemMessage(unsigned long code);

} // namespace sim::platform
