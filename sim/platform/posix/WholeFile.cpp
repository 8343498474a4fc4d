/*
 * Reads or writes a whole file through POSIX descriptors and throws Refused, with the file's name
 * and the system's reason, on every failure. Reading measures the open file with fstat, lets
 * checkReadable judge its kind and size, then fills a buffer of exactly that size. Writing creates
 * or empties the file and loops until every byte is out. Descriptor closes whatever it still holds
 * when it leaves scope, so each throw releases the file.
 */
#include "sim/platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "sim/platform/WholeFileRules.h"

namespace sim {

namespace {
// Owns one descriptor. A value of -1 means there is nothing to close, which writeWholeFile uses to
// take the close over itself.
struct Descriptor {
	int fd;
	~Descriptor() {
		if (fd >= 0) {
			::close(fd);
		}
	}
};
} // namespace

WholeFile readWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
	if (file.empty()) {
		throw Refused(kNoFileName);
	}
	// Not blocking: opening a pipe nobody writes to must not hang the host.
	const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
	if (in.fd < 0) {
		throw Refused("cannot open " + shownName(file) + ": " + std::strerror(errno));
	}
	struct stat about {};
	if (::fstat(in.fd, &about) != 0) {
		throw Refused("cannot read " + shownName(file) + ": " + std::strerror(errno));
	}
	const FileKind kind = S_ISDIR(about.st_mode) ? FileKind::Folder
		: S_ISREG(about.st_mode)                 ? FileKind::Regular
												 : FileKind::Other;
	// Called before the buffer is sized, so a file it refuses costs no allocation.
	checkReadable(file, kind, static_cast<std::uintmax_t>(about.st_size), maxSize);
	WholeFile out;
	out.device = static_cast<std::uint64_t>(about.st_dev);
	out.inode = static_cast<std::uint64_t>(about.st_ino);
	out.text.resize(static_cast<std::size_t>(about.st_size));
	std::size_t got = 0;
	for (;;) {
		// The file may have grown since it was measured; what is past the
		// measured size (and the limit) is left unread.
		if (got == out.text.size()) {
			break;
		}
		const ssize_t n = ::read(in.fd, out.text.data() + got, out.text.size() - got);
		// A read interrupted by a signal is retried; any other error ends the read with Refused.
		if (n < 0) {
			if (errno == EINTR) {
				continue;
			}
			throw Refused("cannot read " + shownName(file) + ": " + std::strerror(errno));
		}
		if (n == 0) {
			// End of file came before the measured size, so a file that shrank gives the shorter
			// text: 100 bytes measured and 60 read leaves 60.
			break;
		}
		got += static_cast<std::size_t>(n);
	}
	out.text.resize(got);
	return out;
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
	if (file.empty()) {
		throw Refused(kNoFileName);
	}
	Descriptor out{::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644)};
	if (out.fd < 0) {
		throw Refused("cannot write " + file.string() + ": " + std::strerror(errno));
	}
	std::size_t written = 0;
	while (written < bytes.size()) {
		const ssize_t n = ::write(out.fd, bytes.data() + written, bytes.size() - written);
		if (n < 0) {
			if (errno == EINTR) {
				continue;
			}
			throw Refused("cannot write " + file.string() + ": " + std::strerror(errno));
		}
		written += static_cast<std::size_t>(n);
	}
	// Closed by hand, with the holder set to -1 so the destructor skips it, because close can
	// report a write error that would otherwise be lost.
	const int fd = std::exchange(out.fd, -1);
	if (::close(fd) != 0) {
		throw Refused("cannot write " + file.string() + ": " + std::strerror(errno));
	}
}

} // namespace sim
