#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "sim/text/Refused.h"

namespace sim {

// Replaces the file with the text so that a reader, or a process killed at
// any moment, finds either the old file or the new one, never a mix; the
// folder is synced after the rename, so the new file survives a power cut.
// What is written so is a file of console lines, read back only up to
// kMaxLineFileSize: a larger text is refused and nothing is written. What
// fails throws Refused, the old file left as it was.
void writeFileAtomically(const std::filesystem::path& file, const std::string& text);

// Removes the temporary files that writeFileAtomically of FILE left behind
// in processes that were killed while writing (FILE.tmp.PID of a PID that no
// longer runs). Returns how many it removed.
int removeStaleTemporaries(const std::filesystem::path& file);
// The same for every file of FOLDER whose name `written` accepts (the names
// of the files the host writes there).
int removeStaleTemporaries(const std::filesystem::path& folder,
	const std::function<bool(std::string_view fileName)>& written);

// A file the host writes and reads back (the configuration, the binds), read
// before it is written again, so that the lines it keeps are there.
struct SavedFile {
	std::string text; // empty when there is no file, or it was put aside
	// When the file could not be read: why, and the name it was put aside
	// under, so that the next write starts afresh and loses nothing of it.
	std::string putAside;
};
// Refused only when the file could neither be read nor put aside.
SavedFile readSavedFile(const std::filesystem::path& file);

} // namespace sim
