#include "sim/platform/Platform.h"

#include <windows.h>

#include "sim/platform/windows/SystemError.h"

namespace sim::platform {

bool isLibraryFile(const std::filesystem::path& file) {
	const std::wstring extension = file.extension().wstring();
	return extension.size() == 4 && extension[0] == L'.' && (extension[1] | 0x20) == L'd'
		&& (extension[2] | 0x20) == L'l' && (extension[3] | 0x20) == L'l';
}

const char* libraryExtension() {
	return ".dll";
}

void* openLibrary(const std::filesystem::path& file) {
	// A broken file is reported here, not in a dialog box nobody can close.
	DWORD previous = 0;
	SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
	// The library's own imports are looked up beside it first, then as usual.
	HMODULE library = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
	const DWORD code = GetLastError();
	SetThreadErrorMode(previous, nullptr);
	if (!library) {
		throw Refused(systemMessage(code));
	}
	return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name) {
	return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) {
	FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace sim::platform
