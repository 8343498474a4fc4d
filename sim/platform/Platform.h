#pragma once
// What the host does differently on each operating system: opening plug-in
// libraries, writing files so that they survive a crash, finding itself.
// One implementation per system, in posix/ and windows/. What fails throws
// Refused with the reason.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/text/Refused.h"

namespace sim::platform {

// ---------------------------------------------------------------- libraries

// Whether the file has this system's extension for loadable libraries
// (".so"; ".dll" in any case on Windows, whose file names ignore case).
bool isLibraryFile(const std::filesystem::path& file);
// That extension, for messages: ".so" or ".dll".
const char* libraryExtension();

// Opens a library whose symbols stay its own, never null.
void* openLibrary(const std::filesystem::path& file);
// The address the library exports under `name`, or null.
void* findSymbol(void* library, const char* name);
void closeLibrary(void* library);

// ---------------------------------------------------------------- files

// Opens a C stream on the file (mode as for fopen); binary on every system,
// so that what is written is byte for byte the same everywhere.
std::FILE* openFile(const std::filesystem::path& file, const char* mode);

// Creates or truncates `file`, writes the text and flushes it to the disk.
void writeDurably(const std::filesystem::path& file, const std::string& text);
// Puts `from` in the place of `to` in one step, replacing `to` if it exists:
// a reader finds the old file or the new one, never neither or a mix.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool removeFile(const std::filesystem::path& file);
// Flushes the folder's list of names, so that a file just put in its place
// survives a power cut (Windows does that in replaceFile).
void syncFolder(const std::filesystem::path& folder);

// A new, empty folder of its own under the system's temporary folder.
std::filesystem::path makeTemporaryFolder(const std::string& prefix);
// Makes `name` show the file or folder `target`: a symbolic link, or on
// Windows (where links need privileges) a copy.
void linkOrCopy(const std::filesystem::path& target, const std::filesystem::path& name, std::error_code& ec);

// ---------------------------------------------------------------- process

long processId();
// Whether a process of that number may be running (true when the system
// cannot tell).
bool processRunning(long pid);
// The running program's own file; empty when the system does not say.
std::filesystem::path programFile();

} // namespace sim::platform
