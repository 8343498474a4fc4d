#include "sim/console/ConfigFile.h"

#include <charconv>

#include "sim/platform/Platform.h"

namespace sim {

namespace {
std::string temporaryPrefix(const std::filesystem::path& file) {
	return file.filename().string() + ".tmp.";
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
	std::error_code ec;
	std::filesystem::create_directories(file.parent_path(), ec);
	std::filesystem::path temporary = file;
	temporary += ".tmp." + std::to_string(platform::processId());
	if (!platform::writeDurably(temporary, text, error)) {
		platform::removeFile(temporary);
		return false;
	}
	if (!platform::replaceFile(temporary, file, error)) {
		platform::removeFile(temporary);
		return false;
	}
	return platform::syncFolder(file.parent_path(), error);
}

int removeStaleTemporaries(const std::filesystem::path& file) {
	const std::string prefix = temporaryPrefix(file);
	int removed = 0;
	std::error_code ec;
	for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
		const std::string name = entry.path().filename().string();
		if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
			continue;
		}
		const char* digits = name.c_str() + prefix.size();
		const char* end = name.c_str() + name.size();
		long pid = 0;
		const auto [stop, why] = std::from_chars(digits, end, pid);
		if (why != std::errc{} || stop != end || pid <= 0) {
			continue;
		}
		// A process of that number still running may be writing it; this
		// process is not writing while it starts.
		const bool running = pid != platform::processId() && platform::processRunning(pid);
		if (running) {
			continue;
		}
		std::error_code removeError;
		if (std::filesystem::remove(entry.path(), removeError)) {
			++removed;
		}
	}
	return removed;
}

} // namespace sim
