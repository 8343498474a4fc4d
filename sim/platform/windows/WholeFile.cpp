/*
 * Reads or writes a whole file through Windows handles. Reading opens the file and takes its kind,
 * size and identity from one information call. It lets checkReadable judge them, then reads up to
 * the measured size. Writing creates or empties the file and writes every byte. Handle closes what
 * it still holds on scope exit, so each throw releases the file.
 */
#include "sim/platform/WholeFile.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "sim/platform/WholeFileRules.h"
#include "sim/platform/windows/SystemError.h"

namespace sim {

namespace {
struct Handle {
	HANDLE handle;
	~Handle() {
		if (handle != INVALID_HANDLE_VALUE) {
			CloseHandle(handle);
		}
	}
};
} // namespace

WholeFile readWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
	if (file.empty()) {
		throw Refused(kNoFileName);
	}
	// Folders open only with backup semantics; opening one is how it is told apart.
	const Handle in{CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
		nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
	// The open above lets others read, write and delete the file meanwhile, so its size can change
	// between the measuring and the read.
	if (in.handle == INVALID_HANDLE_VALUE) {
		throw Refused("cannot open " + shownName(file) + ": " + platform::systemMessage(GetLastError()));
	}
	BY_HANDLE_FILE_INFORMATION about{};
	if (!GetFileInformationByHandle(in.handle, &about)) {
		throw Refused("cannot read " + shownName(file) + ": " + platform::systemMessage(GetLastError()));
	}
	// Pipes and character devices open too; anything that is not a disk file counts as Other.
	const FileKind kind = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
		: GetFileType(in.handle) == FILE_TYPE_DISK                            ? FileKind::Regular
																			  : FileKind::Other;
	// The size comes in two 32-bit halves: high 1 and low 16 make 4 GiB plus 16 bytes.
	const std::uint64_t size = (static_cast<std::uint64_t>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
	checkReadable(file, kind, size, maxSize);
	// The volume and the file's index name it whatever path reached it, as a
	// device and an inode do elsewhere.
	WholeFile out;
	out.device = about.dwVolumeSerialNumber;
	// The file index is joined from its two halves the same way the size is.
	out.inode = (static_cast<std::uint64_t>(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
	out.text.resize(static_cast<std::size_t>(size));
	std::size_t got = 0;
	while (got < out.text.size()) {
		// ReadFile counts in a DWORD, so each call asks for at most 1 GiB.
		const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.text.size() - got, 1u << 30));
		DWORD n = 0;
		if (!ReadFile(in.handle, out.text.data() + got, chunk, &n, nullptr)) {
			throw Refused("cannot read " + shownName(file) + ": " + platform::systemMessage(GetLastError()));
		}
		if (n == 0) {
			// A read of 0 bytes is end of file; text shorter than measured is cut to what arrived.
			break;
		}
		got += n;
	}
	out.text.resize(got);
	return out;
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
	if (file.empty()) {
		throw Refused(kNoFileName);
	}
	// Share mode 0 keeps everyone else out while the file is written. Unlike writeDurably, nothing
	// is flushed before the close.
	Handle out{CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
	if (out.handle == INVALID_HANDLE_VALUE) {
		throw Refused("cannot write " + file.string() + ": " + platform::systemMessage(GetLastError()));
	}
	std::size_t written = 0;
	while (written < bytes.size()) {
		const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
		DWORD n = 0;
		if (!WriteFile(out.handle, bytes.data() + written, chunk, &n, nullptr)) {
			throw Refused("cannot write " + file.string() + ": " + platform::systemMessage(GetLastError()));
		}
		written += n;
	}
	// Closed by hand, with the holder marked invalid, so a failing close is reported and the
	// destructor does not close again.
	if (!CloseHandle(std::exchange(out.handle, INVALID_HANDLE_VALUE))) {
		throw Refused("cannot write " + file.string() + ": " + platform::systemMessage(GetLastError()));
	}
}

} // namespace sim
