#pragma once
#include <filesystem>

namespace sim {

// Checks that the file is a whole shared library for this machine before the
// dynamic loader maps it: a library cut short would be mapped past its end,
// and the first touch of the missing part kills the process. Refused, with
// the reason, when it is not.
void checkSharedObject(const std::filesystem::path& file);

} // namespace sim
