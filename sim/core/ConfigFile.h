#pragma once
#include <filesystem>
#include <string>

namespace sim {

// Replaces the file with the text so that a reader, or a process killed at
// any moment, finds either the old file or the new one, never a mix.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

} // namespace sim
