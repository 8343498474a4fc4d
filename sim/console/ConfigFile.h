#pragma once
#include <filesystem>
#include <string>

namespace sim {

// Replaces the file with the text so that a reader, or a process killed at
// any moment, finds either the old file or the new one, never a mix; the
// folder is synced after the rename, so the new file survives a power cut.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// Removes the temporary files that writeFileAtomically of FILE left behind
// in processes that were killed while writing (FILE.tmp.PID of a PID that no
// longer runs). Returns how many it removed.
int removeStaleTemporaries(const std::filesystem::path& file);

} // namespace sim
