/*
 * POSIX library loading: the file is checked as a shared object first, then opened with dlopen.
 */
#include "sim/platform/Platform.h"

#include <dlfcn.h>

#include "sim/platform/posix/SharedObjectCheck.h"

namespace sim::platform {

bool isLibraryFile(const std::filesystem::path& file) {
	return file.extension() == ".so";
}

const char* libraryExtension() {
	return ".so";
}

void* openLibrary(const std::filesystem::path& file) {
	checkSharedObject(file);
	// RTLD_NOW resolves every symbol at open, so a missing one fails here. RTLD_LOCAL keeps this
	// library's symbols from serving later loads.
	void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!library) {
		const char* why = dlerror();
		throw Refused(why ? why : "unknown reason");
	}
	return library;
}

void* findSymbol(void* library, const char* name) {
	return dlsym(library, name);
}

void closeLibrary(void* library) {
	dlclose(library);
}

} // namespace sim::platform
