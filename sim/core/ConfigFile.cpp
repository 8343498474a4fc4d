#include "ConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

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
	if (::fsync(fd) != 0 || ::close(fd) != 0) {
		error = "cannot flush " + temporary.string() + ": " + std::strerror(errno);
		::unlink(temporary.c_str());
		return false;
	}
	if (::rename(temporary.c_str(), file.c_str()) != 0) {
		error = "cannot replace " + file.string() + ": " + std::strerror(errno);
		::unlink(temporary.c_str());
		return false;
	}
	return true;
}

} // namespace sim
