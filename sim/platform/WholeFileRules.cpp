#include "sim/platform/WholeFileRules.h"

namespace sim {

std::string shownName(const std::filesystem::path& file) {
	return file.empty() ? std::string("\"\"") : file.string();
}

std::optional<std::string> refusalToRead(const std::filesystem::path& file, FileKind kind, std::uintmax_t size,
	std::uintmax_t maxSize) {
	if (kind == FileKind::Folder) {
		return shownName(file) + " is a folder, not a file";
	}
	if (kind == FileKind::Other) {
		return shownName(file) + " is not a regular file";
	}
	if (size > maxSize) {
		return shownName(file) + " is larger than " + std::to_string(maxSize >> 20) + " MB";
	}
	return std::nullopt;
}

} // namespace sim
