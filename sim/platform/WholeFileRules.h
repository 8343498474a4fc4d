#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace sim {

// What every system's whole-file reader and writer refuse, and how they name
// a file in messages, so that a refusal reads the same on each.
enum class FileKind { Regular, Folder, Other };

inline constexpr const char* kNoFileName = "no file name given (\"\")";

// The file's name for a message; "" shown as such.
std::string shownName(const std::filesystem::path& file);

// Refuses (Refused, saying why) a file of this kind and size that is not
// read whole.
void checkReadable(const std::filesystem::path& file, FileKind kind, std::uintmax_t size, std::uintmax_t maxSize);

} // namespace sim
