#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// Checks that the file is a whole shared library for this machine before the
// dynamic loader maps it: a library cut short would be mapped past its end,
// and the first touch of the missing part kills the process. Returns the
// reason when it is not.
std::optional<std::string> sharedObjectProblem(const std::filesystem::path& file);

} // namespace sim
