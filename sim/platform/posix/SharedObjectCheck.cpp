/*
 * Reads a candidate library's ELF header and program headers with pread, without mapping it. It
 * refuses, with a reason, a file that is not a 64-bit little-endian shared library for this
 * machine, or whose headers or loadable segments reach past the file's end. checkSharedObject runs
 * this before dlopen and closes the descriptor before throwing.
 */
#include "sim/platform/posix/SharedObjectCheck.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sim/text/Refused.h"

namespace sim {

namespace {
#if defined(__x86_64__)
// The check compiles only for x86-64 and AArch64; any other machine stops the build.
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#else
#error "the machine of this host is not known to the shared-library check"
#endif

bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
	// Checking offset first keeps size - offset from wrapping. Comparing against the remainder
	// avoids an offset + length sum that could overflow: offset 8 with length 2^64 - 4 wraps as a
	// sum but fails here.
	return offset <= size && length <= size - offset;
}

bool readAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
	auto* out = static_cast<char*>(into);
	std::size_t got = 0;
	while (got < length) {
		// pread leaves the file position alone. Short reads continue from where they stopped, and
		// 0 (end of file) or an error gives false.
		const ssize_t n = ::pread(fd, out + got, length - got, static_cast<off_t>(offset + got));
		if (n < 0 && errno == EINTR) {
			continue;
		}
		if (n <= 0) {
			return false;
		}
		got += static_cast<std::size_t>(n);
	}
	return true;
}

std::optional<std::string> problemOf(int fd, const std::filesystem::path& file) {
	struct stat about {};
	if (::fstat(fd, &about) != 0) {
		return "cannot read " + file.string() + ": " + std::strerror(errno);
	}
	if (!S_ISREG(about.st_mode)) {
		return "it is not a regular file";
	}
	const auto size = static_cast<std::uint64_t>(about.st_size);
	Elf64_Ehdr header{};
	// The size test comes first, so a file shorter than the header is refused before any read.
	if (size < sizeof header || !readAt(fd, &header, sizeof header, 0)
		|| std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
		return "it is not an ELF file";
	}
	if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB
		|| header.e_machine != kMachine) {
		return "it is not built for this machine";
	}
	if (header.e_type != ET_DYN) {
		return "it is not a shared library";
	}
	// The table is read straight into Elf64_Phdr structs, so its entry size must match. PN_XNUM
	// means the count is held elsewhere, and such files are refused.
	if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM) {
		return "its program headers are malformed";
	}
	// e_phnum is at most 65535, so its product with the entry size fits in 64 bits.
	if (!within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), size)) {
		return "its program headers lie past its end (the file is cut short)";
	}
	// Section headers are checked only when the file declares some.
	if (header.e_shnum != 0
		&& (header.e_shentsize != sizeof(Elf64_Shdr)
			|| !within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), size))) {
		return "its section headers lie past its end (the file is cut short)";
	}
	std::vector<Elf64_Phdr> segments(header.e_phnum);
	if (!readAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff)) {
		return "cannot read its program headers";
	}
	bool loads = false;
	for (const Elf64_Phdr& segment : segments) {
		// Only loadable and dynamic segments are checked against the file's size; other kinds are
		// skipped.
		if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) {
			continue;
		}
		if (!within(segment.p_offset, segment.p_filesz, size)) {
			return "a segment lies past its end (the file is cut short)";
		}
		if (segment.p_type == PT_LOAD) {
			loads = true;
			if (segment.p_filesz > segment.p_memsz) {
				return "a segment is larger in the file than in memory";
			}
		}
	}
	if (!loads) {
		return "it has nothing to load";
	}
	return std::nullopt;
}
} // namespace

void checkSharedObject(const std::filesystem::path& file) {
	// O_NONBLOCK keeps opening a FIFO from waiting for a writer; problemOf then refuses it as not
	// a regular file.
	const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
	if (fd < 0) {
		throw Refused("cannot open " + file.string() + ": " + std::strerror(errno));
	}
	const std::optional<std::string> problem = problemOf(fd, file);
	::close(fd);
	if (problem) {
		throw Refused(*problem);
	}
}

} // namespace sim
