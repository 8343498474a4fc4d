/*
 * Gives every system's whole-file code one wording for refusals and for file names in messages.
 */
#include "sim/platform/WholeFileRules.h"

#include "sim/text/Refused.h"

namespace sim {

std::string shownName(const std::filesystem::path& file) {
	return file.empty() ? std::string("\"\"") : file.string();
}

void checkReadable(const std::filesystem::path& file, FileKind kind, std::uintmax_t size, std::uintmax_t maxSize) {
	if (kind == FileKind::Folder) {
		throw Refused(shownName(file) + " is a folder, not a file");
	}
	if (kind == FileKind::Other) {
		throw Refused(shownName(file) + " is not a regular file");
	}
	if (size > maxSize) {
		// The limit is shown in whole MB: 64u << 20 prints "64 MB".
		throw Refused(shownName(file) + " is larger than " + std::to_string(maxSize >> 20) + " MB");
	}
}

} // namespace sim
