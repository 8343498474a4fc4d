/*
 * Windows versions of the host's file and process helpers. They open files in binary mode, write a
 * file through to the disk and replace one file by another in a single step. They also make a
 * fresh temporary folder and answer questions about processes and the program's own path. Most
 * failures are thrown as Refused with the system's message; removeFile returns its result and
 * linkOrCopy leaves its error in ec.
 */
#include "sim/platform/Platform.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "sim/platform/windows/SystemError.h"

namespace sim::platform {

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
	// Text mode would turn every "\n" into "\r\n".
	std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
	if (wideMode.find(L'b') == std::wstring::npos) {
		wideMode += L'b';
	}
	return _wfopen(file.c_str(), wideMode.c_str());
}

void writeDurably(const std::filesystem::path& file, const std::string& text) {
	// Share mode 0 keeps others from opening the file while it is written, and CREATE_ALWAYS
	// empties a file that already exists.
	HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		throw Refused("cannot write " + file.string() + ": " + systemMessage(GetLastError()));
	}
	std::size_t written = 0;
	while (written < text.size()) {
		// WriteFile takes a DWORD count, so at most 1 GiB goes per call and the rest goes in later
		// rounds.
		const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - written, 1u << 30));
		DWORD n = 0;
		if (!WriteFile(handle, text.data() + written, chunk, &n, nullptr)) {
			// The message is built before CloseHandle, so the close cannot overwrite the last
			// error it reports.
			const std::string why = "cannot write " + file.string() + ": " + systemMessage(GetLastError());
			CloseHandle(handle);
			throw Refused(why);
		}
		written += n;
	}
	// Flushed so the bytes have reached the disk, not only the system's cache, by the time this
	// returns.
	if (!FlushFileBuffers(handle)) {
		const std::string why = "cannot flush " + file.string() + ": " + systemMessage(GetLastError());
		CloseHandle(handle);
		throw Refused(why);
	}
	if (!CloseHandle(handle)) {
		throw Refused("cannot flush " + file.string() + ": " + systemMessage(GetLastError()));
	}
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
	// A plain rename refuses an existing target here; this one replaces it in
	// a single step and returns only once the change is on the disk.
	if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
		throw Refused("cannot replace " + to.string() + ": " + systemMessage(GetLastError()));
	}
}

bool removeFile(const std::filesystem::path& file) {
	// Failure is returned, not thrown; a file that is already gone also gives false.
	return DeleteFileW(file.c_str()) != 0;
}

// MOVEFILE_WRITE_THROUGH in replaceFile already waits for the folder's entry.
void syncFolder(const std::filesystem::path&) {}

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
	std::error_code ec;
	const auto temporary = std::filesystem::temp_directory_path(ec);
	if (!ec) {
		// No mkdtemp here: a name from the process and a counter, until one is new.
		for (unsigned attempt = 0; attempt < 1000; ++attempt) {
			const auto candidate = temporary
				/ (prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-"
					+ std::to_string(attempt));
			if (CreateDirectoryW(candidate.c_str(), nullptr)) {
				return candidate;
			}
			if (GetLastError() != ERROR_ALREADY_EXISTS) {
				break;
			}
		}
	}
	throw Refused("cannot make a folder in " + temporary.string());
}

void linkOrCopy(const std::filesystem::path& target, const std::filesystem::path& name, std::error_code& ec) {
	// No link is made: target is copied to name, folders recursively, and any failure is left in
	// ec.
	std::filesystem::copy(target, name, std::filesystem::copy_options::recursive, ec);
}

long processId() {
	return static_cast<long>(GetCurrentProcessId());
}

bool processRunning(long pid) {
	HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
	if (process == nullptr) {
		// Without a handle, only an id that names no process counts as stopped; any other refusal,
		// such as denied access, means the process exists.
		return GetLastError() != ERROR_INVALID_PARAMETER;
	}
	const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
	CloseHandle(process);
	return running;
}

std::filesystem::path programFile() {
	std::vector<wchar_t> buffer(MAX_PATH);
	for (;;) {
		const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
		if (length == 0) {
			return {};
		}
		// A name that fills the buffer may be cut short, so the buffer doubles from MAX_PATH (260,
		// 520, 1040 ...) until the name fits with room to spare. A length of 0 means the call
		// failed and gives an empty path.
		if (length < buffer.size()) {
			return std::filesystem::path(std::wstring(buffer.data(), length));
		}
		buffer.resize(buffer.size() * 2);
	}
}

} // namespace sim::platform
