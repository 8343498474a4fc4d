/*
 * Replaces a file whole and clears the temporaries such writes leave behind. writeFileAtomically
 * writes a sibling named after the target plus ".tmp." and the process id, flushes it, renames it
 * over the target and syncs the folder. removeStaleTemporaries finds siblings of that form whose
 * process is gone and deletes them.
 */
#include "ConfigFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace sim {

namespace {
std::string temporaryPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp."; }

// An empty path, as for a bare file name, means the current folder. On failure the error names the
// folder and errno, and an opened descriptor is still closed.
bool syncFolder(const std::filesystem::path& folder, std::string& error) {
	const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0 || ::fsync(fd) != 0) {
		error = "cannot sync the folder " + folder.string() + ": " + std::strerror(errno);
		if (fd >= 0) ::close(fd);
		return false;
	}
	::close(fd);
	return true;
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
	std::error_code ec;
	std::filesystem::create_directories(file.parent_path(), ec);
	const std::filesystem::path temporary = file.string() + ".tmp." + std::to_string(getpid());
	const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0) {
		error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
		return false;
	}
	std::size_t written = 0;
	// write may take fewer bytes than asked, so the loop advances by what was written and retries
	// a call cut short by a signal.
	while (written < text.size()) {
		const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
		if (n < 0) {
			if (errno == EINTR) continue;
			error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
			::close(fd);
			::unlink(temporary.c_str());
			return false;
		}
		written += static_cast<std::size_t>(n);
	}
	// The data must be on disk before the rename, or a crash could leave the name pointing at a
	// partial file.
	if (::fsync(fd) != 0 || ::close(fd) != 0) {
		error = "cannot flush " + temporary.string() + ": " + std::strerror(errno);
		::unlink(temporary.c_str());
		return false;
	}
	// rename replaces the target in one step; before it succeeds the old file is untouched.
	if (::rename(temporary.c_str(), file.c_str()) != 0) {
		error = "cannot replace " + file.string() + ": " + std::strerror(errno);
		::unlink(temporary.c_str());
		return false;
	}
	return syncFolder(file.parent_path(), error);
}

// Returns the number removed. Beside config.cfg, "config.cfg.tmp.4242" goes if no process 4242
// exists; "config.cfg.tmp.", "config.cfg.tmp.12ab" and "config.cfg.tmp.-3" stay.
int removeStaleTemporaries(const std::filesystem::path& file) {
	const std::string prefix = temporaryPrefix(file);
	int removed = 0;
	std::error_code ec;
	for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
		const std::string name = entry.path().filename().string();
		if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
		const char* digits = name.c_str() + prefix.size();
		const char* end = name.c_str() + name.size();
		long pid = 0;
		const auto [stop, why] = std::from_chars(digits, end, pid);
		if (why != std::errc{} || stop != end || pid <= 0) continue;
		// A process of that number still running may be writing it; this
		// process is not writing while it starts.
		const bool running = pid != getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
		// kill with signal 0 only probes; a failure other than ESRCH, such as EPERM, still means
		// the process exists.
		if (running) continue;
		std::error_code removeError;
		if (std::filesystem::remove(entry.path(), removeError)) ++removed;
	}
	return removed;
}

} // namespace sim
