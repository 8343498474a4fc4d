/*
 * Implements the POSIX side of Platform.h: streams, durable writes, atomic replacement, folder
 * sync, temporary folders, links and process queries. Failures throw Refused carrying strerror's
 * text.
 */
#include "sim/platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim::platform {

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
	// POSIX fopen makes no text/binary difference, so the mode is passed on as given.
	return std::fopen(file.c_str(), mode);
}

void writeDurably(const std::filesystem::path& file, const std::string& text) {
	const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0) {
		throw Refused("cannot write " + file.string() + ": " + std::strerror(errno));
	}
	std::size_t written = 0;
	// write may take fewer bytes than asked, so the loop resumes at the offset reached. A call cut
	// short by a signal (EINTR) is retried.
	while (written < text.size()) {
		const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
		if (n < 0) {
			if (errno == EINTR) {
				continue;
			}
			const std::string why = "cannot write " + file.string() + ": " + std::strerror(errno);
			::close(fd);
			throw Refused(why);
		}
		written += static_cast<std::size_t>(n);
	}
	// fsync puts the bytes on disk before the write counts as done. A failing close is also
	// reported.
	if (::fsync(fd) != 0) {
		const std::string why = "cannot flush " + file.string() + ": " + std::strerror(errno);
		::close(fd);
		throw Refused(why);
	}
	if (::close(fd) != 0) {
		throw Refused("cannot flush " + file.string() + ": " + std::strerror(errno));
	}
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
	// Within one filesystem, rename replaces the target in a single step.
	if (::rename(from.c_str(), to.c_str()) != 0) {
		throw Refused("cannot replace " + to.string() + ": " + std::strerror(errno));
	}
}

bool removeFile(const std::filesystem::path& file) {
	return ::unlink(file.c_str()) == 0;
}

void syncFolder(const std::filesystem::path& folder) {
	// An empty folder means the current one. O_DIRECTORY makes a path that is not a folder fail
	// here.
	const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0 || ::fsync(fd) != 0) {
		const std::string why = "cannot sync the folder " + folder.string() + ": " + std::strerror(errno);
		if (fd >= 0) {
			::close(fd);
		}
		throw Refused(why);
	}
	::close(fd);
}

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
	std::error_code ec;
	const auto temporary = std::filesystem::temp_directory_path(ec);
	std::string pattern = (temporary / (prefix + "XXXXXX")).string();
	// If the temporary folder cannot be found, the short-circuit skips mkdtemp. On success,
	// mkdtemp has replaced the XXXXXX in place, so pattern names the new folder.
	if (ec || ::mkdtemp(pattern.data()) == nullptr) {
		throw Refused("cannot make a folder in " + temporary.string());
	}
	return pattern;
}

void linkOrCopy(const std::filesystem::path& target, const std::filesystem::path& name, std::error_code& ec) {
	std::filesystem::create_symlink(target, name, ec);
}

long processId() {
	return static_cast<long>(::getpid());
}

bool processRunning(long pid) {
	// Signal 0 only checks the process. EPERM means it exists under another user, so only ESRCH
	// gives false.
	return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::filesystem::path programFile() {
	std::error_code ec;
	// /proc/self/exe exists on Linux; where it does not, the error gives an empty path.
	auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
	return ec ? std::filesystem::path() : self;
}

} // namespace sim::platform
